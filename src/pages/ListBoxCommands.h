#pragma once

#include <QString>

namespace tessaro {

class CSKListEdit;

// The commands every box of the generator and analyzer pages has, beside its page's own.
namespace ListBoxCommands {

// "导入": asks for a TXT list (an open dialog through the DialogHost); the box's whole text
// becomes the file's lines. A file that cannot be read, or is too large for a box, is refused
// with a notice and the box stays as it was.
void Import(CSKListEdit* box);
// "导出": asks where to save, proposing `name`.txt; writes the box's text as a TXT list and shows
// the export notice, which also tells when the file could not be written.
void Export(const CSKListEdit& box, const QString& name);
// "清空" and "复制": select all, then clear it or copy it to the clipboard.
void Clear(CSKListEdit* box);
void Copy(CSKListEdit* box);

}  // namespace ListBoxCommands
}  // namespace tessaro
