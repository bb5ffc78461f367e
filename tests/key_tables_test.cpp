#include <gtest/gtest.h>

#include "platform/core/keys.h"
#include "screens/key_tables.h"

using screens::KeyTables;
namespace vk = plat::vk;

TEST(KeyTables, ReleasedKeysLastOneFrame) {
  KeyTables k;
  k.FormKeyDown(vk::Escape);
  EXPECT_TRUE(k.Held(vk::Escape));
  EXPECT_FALSE(k.Released(vk::Escape));  // held Esc does nothing yet
  k.FormKeyUp(vk::Escape);
  EXPECT_TRUE(k.Released(vk::Escape));
  EXPECT_FALSE(k.Held(vk::Escape));
  k.ClearKeyReleased();
  EXPECT_FALSE(k.Released(vk::Escape));
  k.FormKeyDown(300);  // out of the tables: ignored
  k.FormKeyUp(-1);
  EXPECT_FALSE(k.Released(300));
}

TEST(KeyTables, FreeSetsTakeAndReturnKeys) {
  KeyTables k;
  k.ResetFreeSets();
  for (int code : {vk::Left, vk::Right, vk::Up, vk::Space, vk::Control}) k.TakeKey(code);
  EXPECT_FALSE(k.FreeSpecialKeys.test(vk::Left));
  EXPECT_FALSE(k.FreeSpecialKeys.test(vk::Control));
  EXPECT_TRUE(k.FreeSpecialKeys.test(vk::Down));
  EXPECT_TRUE(k.FreeCharKeys.test('\''));  // the apostrophe's number is Right's: as a character it stays free

  k.TakeKey('a');  // letters by their upper case
  EXPECT_FALSE(k.FreeCharKeys.test('A'));
  k.ReturnKey('A');
  EXPECT_TRUE(k.FreeCharKeys.test('A'));

  k.TakeKey(vk::Pause);  // Pause can be taken but is never handed back
  k.ReturnKey(vk::Pause);
  EXPECT_FALSE(k.FreeSpecialKeys.test(vk::Pause));

  k.TakeKey(200);  // not a bindable key: nothing changes
  EXPECT_EQ(k.FreeCharKeys, screens::CompleteCharKeys() & k.FreeCharKeys);
}

TEST(KeyTables, Names) {
  const std::pair<int, const char*> names[] = {{vk::Tab, "Tab"},
                                               {vk::Shift, "Shift"},
                                               {vk::Control, "Ctrl"},
                                               {vk::Space, "Space"},
                                               {vk::Prior, "PageUp"},
                                               {vk::Next, "PageDown"},
                                               {vk::End, "End"},
                                               {vk::Home, "Home"},
                                               {vk::Left, "Left"},
                                               {vk::Up, "Up"},
                                               {vk::Right, "Right"},
                                               {vk::Down, "Down"},
                                               {vk::Insert, "Insert"},
                                               {vk::Delete, "Delete"},
                                               {'A', "A"},
                                               {'q', ""},
                                               {'0', "0"},
                                               {'[', "["},
                                               {vk::Pause, ""},
                                               {vk::F1, ""}};
  for (auto [code, name] : names) EXPECT_EQ(screens::KeyName(code), name) << code;
}

TEST(KeyTables, PunctuationKeysShowUnderTheirCharacter) {
  KeyTables k;
  k.FormKeyDown(188);  // the comma key
  EXPECT_TRUE(k.Held(','));
  k.FormKeyUp(188);
  EXPECT_FALSE(k.Held(','));
  EXPECT_TRUE(k.Released(','));
  // Characters whose number is another key's cannot become bindings.
  EXPECT_FALSE(screens::CapturableCharacter('\''));
  EXPECT_FALSE(screens::CapturableCharacter('-'));
  EXPECT_FALSE(screens::CapturableCharacter('.'));
  EXPECT_TRUE(screens::CapturableCharacter(','));
  EXPECT_TRUE(screens::CapturableCharacter('A'));
  EXPECT_FALSE(screens::CapturableCharacter('a'));  // bindings hold upper case
}

// Keys held when a dialog opens are muted: their release is no release; keys
// pressed afterwards, and the muted key's next press, count as always.
TEST(KeyTables, AKeyHeldIntoADialogIsLetGoWithoutARelease) {
  KeyTables k;
  k.FormKeyDown(vk::Space);
  k.MuteHeld();
  EXPECT_TRUE(k.IsMuted(vk::Space));
  EXPECT_FALSE(k.IsMuted(vk::Return));
  k.FormKeyDown(vk::Return);
  k.FormKeyUp(vk::Space);
  k.FormKeyUp(vk::Return);
  EXPECT_FALSE(k.Released(vk::Space));
  EXPECT_FALSE(k.Held(vk::Space));
  EXPECT_TRUE(k.Released(vk::Return));
  k.ClearKeyReleased();
  k.FormKeyDown(vk::Space);
  k.FormKeyUp(vk::Space);
  EXPECT_TRUE(k.Released(vk::Space));

  // LetGo: held no more, muted no more, and no release either.
  k.FormKeyDown('A');
  k.MuteHeld();
  k.LetGo('A');
  EXPECT_FALSE(k.Held('A'));
  EXPECT_FALSE(k.IsMuted('A'));
  EXPECT_FALSE(k.Released('A'));
}
