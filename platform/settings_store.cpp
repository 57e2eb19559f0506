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
QString storedSpelling(QSettings& s, const QString& key) {
    s.beginGroup(kSection);
    const QStringList keys = s.childKeys();
    s.endGroup();
    for (const QString& k : keys)
        if (k.compare(key, Qt::CaseInsensitive) == 0) return k;
    return {};
}

QString fullKey(const QString& spelled) { return QString::fromLatin1(kSection) + '/' + spelled; }

}  // namespace

QString GetSetting(const QString& key, const QString& defaultValue) {
    QSettings& s = store();
    const QString spelled = storedSpelling(s, key);
    if (spelled.isEmpty()) return defaultValue;
    return s.value(fullKey(spelled)).toString();
}

void SaveSetting(const QString& key, const QString& value) {
    QSettings& s = store();
    QString spelled = storedSpelling(s, key);
    if (spelled.isEmpty()) spelled = key;
    s.setValue(fullKey(spelled), value);
    s.sync();
}

void DeleteSetting(const QString& key) {
    QSettings& s = store();
    const QString spelled = storedSpelling(s, key);
    if (spelled.isEmpty()) return;
    s.remove(fullKey(spelled));
    s.sync();
}

bool HasSetting(const QString& key) { return !storedSpelling(store(), key).isEmpty(); }

QString StoreFilePath() { return store().fileName(); }

void ReloadStore() { storeSlot().reset(); }

}  // namespace zl::settings
