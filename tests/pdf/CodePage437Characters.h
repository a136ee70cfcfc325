#pragma once
// The characters a printed report holds beyond ASCII: the codes 128-254 of
// code page 437 in UTF-8, as the spooler gets them (code 255, the no-break
// space, prints as a blank).
namespace varno::pdf {

inline constexpr const char* codePage437HighCharacters =
    "ÇüéâäàåçêëèïîìÄÅÉæÆôöòûùÿÖÜ¢£¥₧ƒáíóúñÑªº¿⌐¬½¼¡«»░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    "└┴┬├─┼╞╟╚╔╩╦╠═╬╧╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀αßΓπΣσµτΦΘΩδ∞φε∩≡±≥≤⌠⌡÷≈°∙·√ⁿ²■";

}  // namespace varno::pdf
