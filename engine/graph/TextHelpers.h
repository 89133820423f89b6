// Text helpers of the model and texture readers. Numbers in the engine's files always use
// "." as the decimal separator, whatever the user's locale.
#pragma once

#include <string>
#include <vector>

// Cuts text at every occurrence of sep into non-empty pieces, storing at most parts.size()
// of them; the rest of the text is then ignored. Returns the number stored (0 when parts has
// fewer than two elements). Elements beyond the result are left empty (the first 11 cleared).
int SplitText(const std::string& text, const std::string& sep, std::vector<std::string>& parts);
// The part of s after the first occurrence of sub, or "" when sub is absent.
std::string TextAfter(const std::string& s, const std::string& sub);
// The part of s before the first occurrence of sub, or "" when sub is absent.
std::string TextBefore(const std::string& s, const std::string& sub);
// s as a decimal number ("." separator, surrounding blanks allowed); def when it is not one.
float StrToFloatDef(const std::string& s, float def);
// The same parse with success reported, for readers that must reject a bad token.
bool TryStrToFloat(const std::string& s, float& out);
