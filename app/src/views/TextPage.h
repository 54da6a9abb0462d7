#pragma once

#include <QString>

// The text of a text page (about, imprint): the page's HTML subset (br, a href, simple character
// formats) made ready for a rich-text label.
namespace TextPage {
// Drops the text's first line feed, then collapses every run of spaces and line feeds into one space,
// so that lines break only at br. A line feed between two words still keeps them apart.
QString markup(const QString &text);
} // namespace TextPage
