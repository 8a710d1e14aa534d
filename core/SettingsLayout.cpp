/*
 * Maps the settings file's three sections to their records through one key table per section. Each
 * Key names its field by a member pointer, and std::visit picks the conversion by that pointer's
 * type, so reads and writes share names and defaults. readSettings reads every number of all three
 * sections first, then the colours, digital before analog, and stops at the first colour that does
 * not convert. Each writeSettings overload writes one section from its record.
 */
#include "core/SettingsLayout.h"

#include "core/IniFile.h"
#include "core/IntConvert.h"
#include "core/SettingsPath.h"

#include <span>
#include <variant>

namespace {

// Gathers the lambdas into one visitor, one branch for each alternative of Key::field.
template <class... F>
struct Overloaded : F... {
  using F::operator()...;
};
// Lets Overloaded{...} be built from the lambdas without naming their types.
template <class... F>
Overloaded(F...) -> Overloaded<F...>;

// One key of a section, or one per channel: the field's type gives its conversion, and a
// per-channel key's name is its pattern with the channel number for "%1".
template <class Record>
struct Key {
  // For per-channel fields "%1" becomes the channel number; the other fields use the name as it
  // stands.
  const char* pattern;
  const char* def;  // read as text, then converted like a stored value
  std::variant<QString Record::*, int32_t Record::*, PerChannel<int32_t> Record::*,
               PerChannel<TColor> Record::*>
      field;
};

// In the order of the writes; the colours stand last in both page sections.
const Key<ConnectionSettings> kConnectionKeys[] = {
    {"IP", "", &ConnectionSettings::ip},
    {"Porto", "0", &ConnectionSettings::port},
    {"PLC", "-1", &ConnectionSettings::plc},
};

// "A%1" is also an analog key, but the two tables write different sections.
const Key<DigitalSettings> kDigitalKeys[] = {
    {"A%1", "0", &DigitalSettings::area},
    {"B%1", "0", &DigitalSettings::byteAddress},
    {"C%1", "0", &DigitalSettings::bit},
    {"CC%1", "clWhite", &DigitalSettings::color},
};

// YAXISL and YAXISH hold no "%1" and map to plain int32_t fields, so each is one key; the colour
// key of channel 3 is "CC3A".
const Key<AnalogSettings> kAnalogKeys[] = {
    {"A%1", "0", &AnalogSettings::area},
    {"T%1", "0", &AnalogSettings::type},
    {"N%1", "0", &AnalogSettings::number},
    {"D%1", "0", &AnalogSettings::address},
    {"YAXISL", "0", &AnalogSettings::yLower},
    // 1, not the upper limit of kWindowYRange.
    {"YAXISH", "1", &AnalogSettings::yUpper},
    {"CC%1A", "clWhite", &AnalogSettings::color},
};

QString name(const char* pattern) {
  return QString::fromLatin1(pattern);
}

// "B%1" with 5 gives "B5".
QString name(const char* pattern, int n) {
  return QString::fromLatin1(pattern).arg(n);
}

int32_t readInteger(const IniFile& ini, const QString& section, const QString& key,
                    const char* def) {
  // Stored text that does not convert falls back to the converted default: "abc" under "Porto"
  // reads as 0.
  return StrToIntDef(ini.ReadString(section, key, QString::fromLatin1(def)), StrToInt(def));
}

// Every key but the colours.
template <class Record>
void readNumbers(const IniFile& ini, const QString& section, std::span<const Key<Record>> keys,
                 Record& record) {
  for (const Key<Record>& key : keys) {
    // The colour branch is empty here, so a bad colour cannot keep any number from being read.
    std::visit(Overloaded{
                   [&](QString Record::*field) {
                     record.*field =
                         ini.ReadString(section, name(key.pattern), QString::fromLatin1(key.def));
                   },
                   [&](int32_t Record::*field) {
                     record.*field = readInteger(ini, section, name(key.pattern), key.def);
                   },
                   [&](PerChannel<int32_t> Record::*field) {
                     for (int n = 1; n <= kChannels; ++n)
                       (record.*field)(n) =
                           readInteger(ini, section, name(key.pattern, n), key.def);
                   },
                   [](PerChannel<TColor> Record::*) {},
               },
               key.field);
  }
}

// The colours, channel by channel; false at the first that does not convert.
template <class Record>
bool readColors(const IniFile& ini, const QString& section, std::span<const Key<Record>> keys,
                Record& record, StoredSettings& stored) {
  for (const Key<Record>& key : keys) {
    // Null for every field that is not a colour, which is skipped.
    auto* const field = std::get_if<PerChannel<TColor> Record::*>(&key.field);
    if (!field) continue;
    for (int n = 1; n <= kChannels; ++n) {
      try {
        (record.**field)(n) = StringToColor(
            ini.ReadString(section, name(key.pattern, n), QString::fromLatin1(key.def)));
      } catch (const ConvertError& error) {
        // Keeps the error and stops: a bad digital channel 3 leaves colorsRead at 2 and no analog
        // colour read.
        stored.colorError = error;
        return false;
      }
      // The count runs across both calls through the shared StoredSettings, so analog channel 1
      // makes it 9.
      ++stored.colorsRead;
    }
  }
  return true;
}

template <class Record>
void writeKeys(IniFile& ini, const QString& section, std::span<const Key<Record>> keys,
               const Record& record) {
  for (const Key<Record>& key : keys) {
    std::visit(Overloaded{
                   [&](QString Record::*field) {
                     ini.WriteString(section, name(key.pattern), record.*field);
                   },
                   [&](int32_t Record::*field) {
                     ini.WriteInteger(section, name(key.pattern), record.*field);
                   },
                   [&](PerChannel<int32_t> Record::*field) {
                     for (int n = 1; n <= kChannels; ++n)
                       ini.WriteInteger(section, name(key.pattern, n), (record.*field)(n));
                   },
                   [&](PerChannel<TColor> Record::*field) {
                     // Colours are stored as text made by ColorToString.
                     for (int n = 1; n <= kChannels; ++n)
                       ini.WriteString(section, name(key.pattern, n),
                                       ColorToString((record.*field)(n)));
                   },
               },
               key.field);
  }
}

}  // namespace

StoredSettings readSettings(const IniFile& ini) {
  StoredSettings stored;
  readNumbers<ConnectionSettings>(ini, kComunicacion, kConnectionKeys, stored.connection);
  readNumbers<DigitalSettings>(ini, kDigital, kDigitalKeys, stored.digital);
  readNumbers<AnalogSettings>(ini, kAnalogico, kAnalogKeys, stored.analog);
  // Analog colours are read only when every digital colour converted, so colorsRead counts a run
  // from the first digital colour.
  if (readColors<DigitalSettings>(ini, kDigital, kDigitalKeys, stored.digital, stored))
    readColors<AnalogSettings>(ini, kAnalogico, kAnalogKeys, stored.analog, stored);
  return stored;
}

// Changes the IniFile object only; nothing reaches the disk until UpdateFile().
void writeSettings(IniFile& ini, const ConnectionSettings& settings) {
  writeKeys<ConnectionSettings>(ini, kComunicacion, kConnectionKeys, settings);
}

void writeSettings(IniFile& ini, const DigitalSettings& settings) {
  writeKeys<DigitalSettings>(ini, kDigital, kDigitalKeys, settings);
}

void writeSettings(IniFile& ini, const AnalogSettings& settings) {
  writeKeys<AnalogSettings>(ini, kAnalogico, kAnalogKeys, settings);
}
