#pragma once
// The save file's texts are single-byte characters (Windows-1252, as the
// game always wrote them); the game itself works in UTF-8. These convert
// between the two and say which typed characters the file can hold.
#include <string>
#include <string_view>

namespace persist {

// One UTF-8 character (its bytes): true when the save file can hold it.
bool CanHold(std::string_view character);
// UTF-8 to the file's bytes; a character the file cannot hold becomes '?'.
std::string ToFileText(std::string_view utf8);
// The file's bytes to UTF-8 (bytes Windows-1252 leaves unassigned become '?').
std::string FromFileText(std::string_view bytes);

}  // namespace persist
