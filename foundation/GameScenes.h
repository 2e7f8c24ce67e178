#pragma once
// The game's two top scenes as the scene registry knows them, and the tags they hand each
// other. The main menu and the table replace one another through the registry by these
// names, so neither library includes the other's scene; the application registers the
// factories at start-up (table/GameSceneRegistration.h).

#include <string_view>

namespace GameScenes {

inline constexpr std::string_view kMainMenu = "main menu";
inline constexpr std::string_view kTable = "table";

// On a main menu: the player left the table broke.
inline constexpr int kBrokeTag = 1001;
// On a table: it resumes the saved hand.
inline constexpr int kResumeTag = 1004;

}  // namespace GameScenes
