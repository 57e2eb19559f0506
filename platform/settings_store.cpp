#include "platform/settings_store.h"

#include <QSettings>
#include <QStandardPaths>
#include <memory>

namespace zl::settings {
namespace {

std::unique_ptr<QSettings>& storeSlot() {
    static std::unique_ptr<QSettings> store;
    return store;
}

QSettings& store() {
    auto& s = storeSlot();
    if (!s) {
        // The organisation slot carries the application name so the file is
        // "<config>/Zembrio LumoTesk 2.3.1.ini" whatever QCoreApplication says.
        s = std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope, kAppName);
    }
    return *s;
}

// QSettings compares keys with case on Linux; the store must not. Returns the
// key as spelled in the file, or an empty string when none matches.
QString storedSpelling(QSettings& s, const QString& section, const QString& key) {
    s.beginGroup(section);
    const QStringList keys = s.childKeys();
    s.endGroup();
    for (const QString& k : keys)
        if (k.compare(key, Qt::CaseInsensitive) == 0) return k;
    return {};
}

QString fullKey(const QString& section, const QString& spelled) { return section + '/' + spelled; }

QString settingsSection() { return QString::fromLatin1(kSection); }

}  // namespace

QString GetSectionSetting(const QString& section, const QString& key, const QString& defaultValue) {
    QSettings& s = store();
    const QString spelled = storedSpelling(s, section, key);
    if (spelled.isEmpty()) return defaultValue;
    return s.value(fullKey(section, spelled)).toString();
}

void SaveSectionSetting(const QString& section, const QString& key, const QString& value) {
    QSettings& s = store();
    QString spelled = storedSpelling(s, section, key);
    if (spelled.isEmpty()) spelled = key;
    s.setValue(fullKey(section, spelled), value);
    s.sync();
}

void DeleteSectionSetting(const QString& section, const QString& key) {
    QSettings& s = store();
    const QString spelled = storedSpelling(s, section, key);
    if (spelled.isEmpty()) return;
    s.remove(fullKey(section, spelled));
    s.sync();
}

QString GetSetting(const QString& key, const QString& defaultValue) {
    return GetSectionSetting(settingsSection(), key, defaultValue);
}

void SaveSetting(const QString& key, const QString& value) { SaveSectionSetting(settingsSection(), key, value); }

void DeleteSetting(const QString& key) { DeleteSectionSetting(settingsSection(), key); }

bool HasSetting(const QString& key) { return !storedSpelling(store(), settingsSection(), key).isEmpty(); }

QString StoreFilePath() { return store().fileName(); }

void ReloadStore() { storeSlot().reset(); }

}  // namespace zl::settings
