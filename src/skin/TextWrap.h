#pragma once

#include <QFontMetrics>
#include <QString>
#include <QStringList>

namespace tessaro {

// Breaks text into lines for a given width, as the skinned statics show it: every line filled
// as far as the width allows, at the places Unicode allows a line to break (between Chinese
// characters, after blanks, never before a closing mark such as "。" or "）"); a line feed
// always breaks. Two rules make messages read well:
//  - a file path or address breaks only after its separators ("/" or "\"), unless a single
//    part is wider than the line;
//  - the last line never holds a lone character or only punctuation: it takes the last piece
//    of the line before.
// A piece wider than the whole line breaks between characters. Trailing blanks of a line are
// dropped; nothing else of the text is lost.
QStringList WrapText(const QString& text, const QFontMetrics& metrics, int width);

}  // namespace tessaro
