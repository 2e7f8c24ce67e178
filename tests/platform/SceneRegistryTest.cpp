/*
 * Checks that a scene is made by the factory last added under its name, and that create() gives
 * null when no factory yields one. The factories count their calls or return a known scene, so a
 * result can be traced to the function that made it.
 */
#include "platform/SceneRegistry.h"

#include <gtest/gtest.h>

#include "tests/support/PlatformTest.h"

namespace platform {
namespace {

using SceneRegistryTest = testing::PlatformTest;

TEST_F(SceneRegistryTest, MakesANewSceneOfTheNamedFactoryEachTime) {
  int made = 0;
  SceneRegistry::add("menu", [&made] {
    ++made;
    return Scene::create();
  });
  const RefPtr<Scene> first = SceneRegistry::create("menu");
  const RefPtr<Scene> second = SceneRegistry::create("menu");
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, second);
  EXPECT_EQ(made, 2);
}

TEST_F(SceneRegistryTest, ALaterFactoryOfTheSameNameReplacesTheEarlierOne) {
  const RefPtr<Scene> early = Scene::create();
  const RefPtr<Scene> late = Scene::create();
  SceneRegistry::add("table", [early] { return early; });
  SceneRegistry::add("table", [late] { return late; });
  EXPECT_EQ(SceneRegistry::create("table"), late);
}

// Covers four ways to get null: a name never added, a factory with nothing to call, one that runs
// but returns null, and one removed by clear().
TEST_F(SceneRegistryTest, WithoutAUsableFactoryThereIsNoScene) {
  SceneRegistry::add("empty", {});
  SceneRegistry::add("failing", [] { return RefPtr<Scene>(); });
  for (const char* name : {"unknown", "empty", "failing"})
    EXPECT_EQ(SceneRegistry::create(name), nullptr) << name;

  SceneRegistry::add("forgotten", [] { return Scene::create(); });
  SceneRegistry::clear();
  EXPECT_EQ(SceneRegistry::create("forgotten"), nullptr);
}

}  // namespace
}  // namespace platform
