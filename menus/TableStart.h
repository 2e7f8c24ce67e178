#pragma once
// Leaving the main menu for the game table: the options panel starts a new hand, the
// unfinished-hand popup resumes the saved one. Free functions; main thread only.

#include "platform/Node.h"
#include "platform/Ref.h"
#include "platform/Scene.h"

namespace TableStart {

// Asks the scene registry for the table, gives it the tag (kNoTag for a new hand) and
// replaces the running scene by it with a 0.05 s fade through black; returns the table.
// Null, with nothing replaced, when the table scene cannot be made.
platform::RefPtr<platform::Scene> replaceMenuByTable(int tag = platform::Node::kNoTag);

}  // namespace TableStart
