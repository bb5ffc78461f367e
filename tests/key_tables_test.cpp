#include <gtest/gtest.h>

#include "screens/key_tables.h"

using screens::KeyTables;

TEST(KeyTables, ReleasedKeysLastOneFrame) {
  KeyTables k;
  k.FormKeyDown(27);
  EXPECT_TRUE(k.Held(27));
  EXPECT_FALSE(k.Released(27));  // held Esc does nothing yet
  k.FormKeyUp(27);
  EXPECT_TRUE(k.Released(27));
  EXPECT_FALSE(k.Held(27));
  k.ClearKeyReleased();
  EXPECT_FALSE(k.Released(27));
  k.FormKeyDown(300);  // out of the tables: ignored
  k.FormKeyUp(-1);
  EXPECT_FALSE(k.Released(300));
}

TEST(KeyTables, FreeSetsTakeAndReturnKeys) {
  KeyTables k;
  k.ResetFreeSets();
  for (int code : {37, 39, 38, 32, 17}) k.TakeKey(code);
  EXPECT_FALSE(k.FreeSpecialKeys.test(37));
  EXPECT_FALSE(k.FreeSpecialKeys.test(17));
  EXPECT_TRUE(k.FreeSpecialKeys.test(40));
  EXPECT_TRUE(k.FreeCharKeys.test(39));  // 39 as a character stays free: the code means Right

  k.TakeKey('a');  // letters by their upper case
  EXPECT_FALSE(k.FreeCharKeys.test('A'));
  k.ReturnKey('A');
  EXPECT_TRUE(k.FreeCharKeys.test('A'));

  k.TakeKey(19);  // Pause can be taken but is never handed back
  k.ReturnKey(19);
  EXPECT_FALSE(k.FreeSpecialKeys.test(19));

  k.TakeKey(200);  // not a bindable key: nothing changes
  EXPECT_EQ(k.FreeCharKeys, screens::CompleteCharKeys() & k.FreeCharKeys);
}

TEST(KeyTables, Names) {
  const std::pair<int, const char*> names[] = {{9, "Tab"},     {16, "Shift"}, {17, "Ctrl"},  {32, "Space"},
                                               {33, "PageUp"}, {34, "PageDown"}, {35, "End"}, {36, "Home"},
                                               {37, "Left"},   {38, "Up"},    {39, "Right"}, {40, "Down"},
                                               {45, "Insert"}, {46, "Delete"}, {65, "A"},   {'q', ""},
                                               {'0', "0"},     {'[', "["},    {19, ""},     {112, ""}};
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
