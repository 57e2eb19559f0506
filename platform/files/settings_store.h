#pragma once
// The per-user settings store: text values under one application name and
// section, looked up without regard to the case of the key name.
#include <QString>

namespace zl::settings {

inline constexpr const char* kAppName = "Zembrio LumoTesk 2.3.1";
inline constexpr const char* kSection = "Settings";

// The stored text of `key`, or `defaultValue` when the key is missing.
QString GetSetting(const QString& key, const QString& defaultValue = QString());
// Stores `value` as text. A key that exists under another spelling keeps that
// spelling, so "form1 Width" and "form1 width" stay one value.
void SaveSetting(const QString& key, const QString& value);
void DeleteSetting(const QString& key);
bool HasSetting(const QString& key);

// The same for another section of the store (the multimedia entries live in
// "MCI"); keys are again compared without regard to case.
QString GetSectionSetting(const QString& section, const QString& key, const QString& defaultValue = QString());
void SaveSectionSetting(const QString& section, const QString& key, const QString& value);
void DeleteSectionSetting(const QString& section, const QString& key);

// The store is read once, when first used; changes are written together
// when the event loop next turns and at the end of the program, and nothing
// is written when no value changed. FlushStore writes them now. A write that
// fails keeps the changes, logs a warning once, and is tried again with the
// next change (and at the end of the program).
void FlushStore();

// Where the store lives (for diagnostics and tests).
QString StoreFilePath();
// Writes what changed and drops the cached store so the next access reads
// the file again (tests move XDG_CONFIG_HOME between cases).
void ReloadStore();
// Drops the cached store and every change not yet written, without writing
// them, so the next access reads the file as it stands (a test's clean slate).
void DiscardStore();

}  // namespace zl::settings
