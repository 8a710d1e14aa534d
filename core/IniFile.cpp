// Our own INI reader and writer. QSettings and the usual INI libraries read by other rules
// (escapes, quoting, line continuation, grouping of keys) and rewrite the file in their own
// layout (sorted or merged keys, comments dropped, their own blank lines); this file must be
// read by the program's exact rules and written back line for line in its own layout, so that
// hand-edited content and foreign sections survive every write.
#include "core/IniFile.h"

#include "core/Errors.h"
#include "platform/AsciiCase.h"
#include "platform/FileReplace.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr char kBom[] = "\xEF\xBB\xBF";
constexpr char kLineEnd[] = "\r\n";

// Blanks and control characters, as the reader ignores them around lines, names and values.
bool isBlank(char c) {
  return static_cast<unsigned char>(c) <= ' ';
}

QByteArray trimmed(QByteArrayView text) {
  qsizetype begin = 0;
  qsizetype end = text.size();
  while (begin < end && isBlank(text[begin])) ++begin;
  while (end > begin && isBlank(text[end - 1])) --end;
  return text.sliced(begin, end - begin).toByteArray();
}

bool sameName(QByteArrayView a, QByteArrayView b) {
  return equalWithoutAsciiCase(std::string_view(a.data(), static_cast<std::size_t>(a.size())),
                               std::string_view(b.data(), static_cast<std::size_t>(b.size())));
}

bool isComment(QByteArrayView line) {
  return !line.isEmpty() && line.front() == ';';
}

// A line of a section: a key, or a comment kept where it stands (the line in `name`).
struct Entry {
  QByteArray name;
  QByteArray value;
  bool comment = false;
};

// A section, or the comment block before the first section (its first line in `name`).
struct Section {
  QByteArray name;
  bool comment = false;
  std::vector<Entry> entries;
};

std::vector<QByteArrayView> splitLines(QByteArrayView data) {
  std::vector<QByteArrayView> lines;
  qsizetype start = 0;
  for (qsizetype i = 0; i < data.size(); ++i) {
    if (data[i] != '\r' && data[i] != '\n') continue;
    lines.push_back(data.sliced(start, i - start));
    if (data[i] == '\r' && i + 1 < data.size() && data[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < data.size()) lines.push_back(data.sliced(start));
  return lines;
}

}  // namespace

struct IniFile::Impl {
  QString path;
  bool bom = false;
  std::vector<Section> sections;
  // Writes not yet in the file.
  bool pending = false;

  void parse(QByteArrayView data);
  QByteArray render() const;
  void save() const;
  bool replace(const QByteArray& content, const QFileInfo& info) const;
  Section* findSection(QByteArrayView name);
  static Entry* findKey(Section& section, QByteArrayView name);
};

void IniFile::Impl::parse(QByteArrayView data) {
  if (data.startsWith(QByteArrayView(kBom))) {
    bom = true;
    data = data.sliced(3);
  }
  Section* current = nullptr;
  for (const QByteArrayView raw : splitLines(data)) {
    QByteArray line = trimmed(raw);
    if (line.isEmpty()) continue;
    if (current == nullptr && isComment(line)) {
      // Lines before the first section are kept from the first comment on.
      current = &sections.emplace_back(Section{std::move(line), true, {}});
      continue;
    }
    if (line.startsWith('[') && line.endsWith(']')) {
      current = &sections.emplace_back(Section{line.mid(1, line.size() - 2), false, {}});
      continue;
    }
    if (current == nullptr) continue;
    if (isComment(line)) {
      current->entries.push_back(Entry{std::move(line), {}, true});
      continue;
    }
    const qsizetype equals = line.indexOf('=');
    if (equals < 0) {
      current->entries.push_back(Entry{{}, std::move(line), false});
    } else {
      current->entries.push_back(Entry{trimmed(QByteArrayView(line).first(equals)),
                                       trimmed(QByteArrayView(line).sliced(equals + 1)), false});
    }
  }
}

QByteArray IniFile::Impl::render() const {
  QByteArray out;
  if (bom) out += kBom;
  for (std::size_t i = 0; i < sections.size(); ++i) {
    const Section& section = sections[i];
    if (section.comment) {
      out += section.name;
    } else {
      out += '[' + section.name + ']';
    }
    out += kLineEnd;
    for (const Entry& entry : section.entries) {
      if (entry.comment) {
        out += entry.name;
      } else {
        out += entry.name + '=' + entry.value;
      }
      out += kLineEnd;
    }
    // No empty line after the last section, nor after the comment block before the first.
    if (i + 1 < sections.size() && !section.comment) out += kLineEnd;
  }
  return out;
}

// Replaces the file as a whole: the new content goes to a temporary file beside it, which is
// then renamed over the old one, so a crash or power loss leaves either the old or the new file.
// The new file takes the old one's owner, group and mode. Where the folder takes no new file,
// where the owner cannot be kept (a user writing another's file) or where the file has other
// links, the file is written in place instead.
void IniFile::Impl::save() const {
  const QFileInfo info(path);
  if (info.exists()) {
    // A file the user protected stays protected: it is replaced only where it could be written.
    QFile probe(path);
    if (!info.isFile() ||
        !probe.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly)) {
      throw FileCreateError(path);
    }
  }
  const QByteArray content = render();
  if (content.size() > kMaxFileSize) throw FileCreateError(path);
  if (replace(content, info)) return;
  if (!info.exists()) throw FileCreateError(path);
  if (!overwriteInPlace(info.filesystemAbsoluteFilePath(),
                        std::string_view(content.constData(), content.size())))
    throw FileCreateError(path);
}

// False, with nothing changed, where the file is to be written in place.
bool IniFile::Impl::replace(const QByteArray& content, const QFileInfo& info) const {
  QSaveFile file(path);
  // Unbuffered, so that a short write (a full disk) shows in write()'s result: Qt's buffered
  // flush takes a short write for success and would let commit() put a cut file in place.
  if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
  if (info.exists() && !takeOverOwnership(info.filesystemAbsoluteFilePath(), file.handle())) {
    file.cancelWriting();
    return false;
  }
  if (file.write(content) != content.size()) {
    file.cancelWriting();
    throw FileCreateError(path);
  }
  if (!file.commit()) throw FileCreateError(path);
  return true;
}

Section* IniFile::Impl::findSection(QByteArrayView name) {
  for (Section& section : sections) {
    if (!section.comment && sameName(section.name, name)) return &section;
  }
  return nullptr;
}

Entry* IniFile::Impl::findKey(Section& section, QByteArrayView name) {
  for (Entry& entry : section.entries) {
    if (!entry.comment && sameName(entry.name, name)) return &entry;
  }
  return nullptr;
}

IniFile::IniFile(const QString& path) {
  auto impl = std::make_unique<Impl>();
  impl->path = path;
  const QFileInfo info(path);
  if (info.exists()) {
    // Only a regular file is read: a folder, a pipe or a device in its place is an open error.
    if (!info.isFile()) throw FileOpenError(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) throw FileOpenError(path);
    const QByteArray data = file.read(kMaxFileSize + 1);
    if (file.error() != QFileDevice::NoError || data.size() > kMaxFileSize) {
      throw FileOpenError(path);
    }
    impl->parse(data);
  }
  d = impl.release();
}

IniFile::~IniFile() {
  delete d;
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& def) const {
  Section* found = d->findSection(section.toUtf8());
  if (found == nullptr) return def;
  const Entry* entry = Impl::findKey(*found, key.toUtf8());
  if (entry == nullptr) return def;
  QByteArrayView value = entry->value;
  if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
      value.back() == value.front()) {
    value = value.sliced(1, value.size() - 2);
  }
  return QString::fromUtf8(value);
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
  const QByteArray sectionName = section.toUtf8();
  const QByteArray keyName = key.toUtf8();
  Section* found = d->findSection(sectionName);
  if (found == nullptr) found = &d->sections.emplace_back(Section{sectionName, false, {}});
  Entry* entry = Impl::findKey(*found, keyName);
  if (entry == nullptr) entry = &found->entries.emplace_back(Entry{keyName, {}, false});
  entry->value = value.toUtf8();
  d->pending = true;
}

void IniFile::WriteInteger(const QString& section, const QString& key, int32_t value) {
  WriteString(section, key, QString::number(value));
}

void IniFile::UpdateFile() {
  if (!d->pending) return;
  d->save();
  d->pending = false;
}
