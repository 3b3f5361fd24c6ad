#include "skin/TextWrap.h"

#include <QTextBoundaryFinder>
#include <algorithm>
#include <vector>

namespace tessaro {
namespace {

// The places a line may start, in rising order; 0 and the end excluded.
using Breaks = std::vector<int>;

bool IsSeparator(QChar c) { return c == u'/' || c == u'\\'; }

// Characters that may come before a path's first separator: a drive ("D:"), "~", "..", a
// scheme ("http:").
bool IsPathLead(QChar c) {
  return (c.unicode() < 0x80 && c.isLetterOrNumber()) || c == u':' || c == u'.' || c == u'~' ||
         c == u'-' || c == u'_';
}

Breaks Boundaries(const QString& text, QTextBoundaryFinder::BoundaryType type) {
  Breaks breaks;
  QTextBoundaryFinder finder(type, text);
  for (qsizetype at = finder.toNextBoundary(); at > 0 && at < text.size();
       at = finder.toNextBoundary()) {
    breaks.push_back(static_cast<int>(at));
  }
  return breaks;
}

// Which places lie inside a file path or address: from the characters before its first
// separator ("D:", "http:") to the next blank.
std::vector<bool> PathPlaces(const QString& text) {
  std::vector<bool> in_path(static_cast<size_t>(text.size()) + 1, false);
  for (int i = 0; i < text.size(); ++i) {
    if (!IsSeparator(text[i])) continue;
    int start = i;
    while (start > 0 && IsPathLead(text[start - 1])) --start;
    int end = i;
    while (end < text.size() && !text[end].isSpace()) ++end;
    for (int at = start + 1; at < end; ++at) in_path[at] = true;
    i = end;
  }
  return in_path;
}

// The line breaks, where inside a path only the places right after a separator remain.
Breaks PreferredBreaks(const QString& text, const Breaks& line_breaks,
                       const std::vector<bool>& in_path) {
  Breaks preferred;
  for (int at : line_breaks) {
    if (!in_path[at]) preferred.push_back(at);
  }
  for (int at = 1; at < text.size(); ++at) {
    const bool doubled = IsSeparator(text[at]);  // "//" stays together
    if (in_path[at] && IsSeparator(text[at - 1]) && !doubled) preferred.push_back(at);
  }
  std::sort(preferred.begin(), preferred.end());
  preferred.erase(std::unique(preferred.begin(), preferred.end()), preferred.end());
  return preferred;
}

class ParagraphWrap {
 public:
  ParagraphWrap(const QString& text, const QFontMetrics& metrics, int width)
      : text_(text),
        metrics_(metrics),
        width_(width),
        line_breaks_(Boundaries(text, QTextBoundaryFinder::Line)),
        in_path_(PathPlaces(text)),
        preferred_(PreferredBreaks(text, line_breaks_, in_path_)),
        graphemes_(Boundaries(text, QTextBoundaryFinder::Grapheme)) {}

  QStringList Lines() {
    std::vector<int> starts;
    for (int start = 0; start < text_.size(); start = NextStart(start)) starts.push_back(start);
    if (starts.empty()) return {QString()};
    KeepTheLastLineCompany(&starts);
    QStringList lines;
    for (size_t i = 0; i < starts.size(); ++i) {
      const int end = i + 1 < starts.size() ? starts[i + 1] : static_cast<int>(text_.size());
      lines << Piece(starts[i], end);
    }
    return lines;
  }

 private:
  // The line from start to end without its trailing blanks.
  QString Piece(int start, int end) const {
    QString piece = text_.mid(start, end - start);
    while (!piece.isEmpty() && piece.back().isSpace()) piece.chop(1);
    return piece;
  }
  bool Fits(int start, int end) const {
    return metrics_.horizontalAdvance(Piece(start, end)) <= width_;
  }

  // The farthest break of the set after start whose line still fits; 0 when none fits.
  int Farthest(const Breaks& breaks, int start) const {
    int found = 0;
    for (int at : breaks) {
      if (at <= start) continue;
      if (!Fits(start, at)) break;
      found = at;
    }
    return found;
  }

  // Whether the part of a path from a separator to the next one fits on a line of its own.
  bool PathPartFits(int at) const {
    const auto next = std::upper_bound(preferred_.begin(), preferred_.end(), at);
    return Fits(at, next == preferred_.end() ? static_cast<int>(text_.size()) : *next);
  }

  int NextStart(int start) const {
    if (Fits(start, static_cast<int>(text_.size()))) return static_cast<int>(text_.size());
    // A path part too wide for any line is broken between characters anyway: then the line
    // before it is filled instead of ending at the separator.
    const int preferred = Farthest(preferred_, start);
    if (preferred && (!in_path_[preferred] || PathPartFits(preferred))) return preferred;
    for (const Breaks* breaks : {&line_breaks_, &graphemes_}) {
      if (const int at = Farthest(*breaks, start)) return at;
    }
    // Not even one character fits: it gets a line of its own.
    const auto next = std::upper_bound(graphemes_.begin(), graphemes_.end(), start);
    return next == graphemes_.end() ? static_cast<int>(text_.size()) : *next;
  }

  static int Content(const QString& line) {
    return static_cast<int>(
        std::count_if(line.begin(), line.end(), [](QChar c) { return c.isLetterOrNumber(); }));
  }

  // A last line of one character or only punctuation takes the last piece of the line before,
  // when both still hold something and the last line still fits.
  void KeepTheLastLineCompany(std::vector<int>* starts) const {
    if (starts->size() < 2) return;
    const int end = static_cast<int>(text_.size());
    int& last = starts->back();
    const int previous = (*starts)[starts->size() - 2];
    if (Content(Piece(last, end)) >= 2) return;
    for (const Breaks* breaks : {&preferred_, &line_breaks_}) {
      for (auto at = breaks->rbegin(); at != breaks->rend(); ++at) {
        if (*at >= last || *at <= previous) continue;
        if (!Fits(*at, end)) break;
        if (Content(Piece(previous, *at)) == 0) break;
        last = *at;
        return;
      }
    }
  }

  const QString& text_;
  const QFontMetrics& metrics_;
  const int width_;
  const Breaks line_breaks_;
  const std::vector<bool> in_path_;
  const Breaks preferred_;
  const Breaks graphemes_;
};

}  // namespace

QStringList WrapText(const QString& text, const QFontMetrics& metrics, int width) {
  QStringList lines;
  for (const QString& paragraph : text.split(u'\n')) {
    lines << ParagraphWrap(paragraph, metrics, width).Lines();
  }
  return lines;
}

}  // namespace tessaro
