#pragma once
// Player names: the form in which a name is stored and shown, and the keys under which look-alike
// names count as one, so that no player can pass for another in a ranking.
#include <string>
#include <string_view>
#include <variant>

#include "store/types.hpp"

namespace quiz::service {

enum class NameRefusal {
  Unsafe,  // an invisible character (default ignorable, format) or a bidirectional control, other than
           // the variation selectors and joiners inside emoji
  Blank,   // no letter and no digit, blanks only among them
};

// The name as it is stored: in NFC, without leading or trailing white space. raw must be valid UTF-8
// without control characters (the caller refuses those first).
std::variant<std::string, NameRefusal> normaliseName(std::string_view raw);

// Whether text holds a character that makes a name Unsafe. Group titles are held to the same rule.
// text must be valid UTF-8.
bool hasUnsafeCharacter(std::string_view text);

// The keys of a name, each unique per quiz: the confusable skeleton of Unicode TR39 (ICU's spoof
// checker) of the name in NFKC, and that of its case fold (NFKC_Casefold), each folded again. Two
// names that differ only in case, in look-alike letters of other scripts, in widths, in compatibility
// forms (the Kelvin sign) or in invisible characters have a key in common. Any UTF-8 is accepted
// (stored names that came before these rules are keyed too); an empty key means nothing visible.
store::NameKeys nameKeys(std::string_view name);

}  // namespace quiz::service
