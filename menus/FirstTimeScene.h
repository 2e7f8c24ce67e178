#pragma once
// The panel that greets a new player once, on the first table after the first main menu:
// the human's name and avatar (see AvatarNamePanel), an edit button that opens the
// keyboard on the name field and an OK button that closes the panel like its close
// button. Its pictures keep the language selected when it was built. Created visible by
// the table's set-up while GameSettings::FirstTimeCount is 1; main thread only.

#include "menus/AvatarNamePanel.h"

class FirstTimeScene : public AvatarNamePanel {
 public:
  FirstTimeScene() = default;

  // A click, then the keyboard on the name field.
  void editButtonCallback();

  std::string_view typeName() const override { return "FirstTimeScene"; }

 protected:
  void build() override;
};
