#include "core/config.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QStringDecoder>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <cstring>
#include <stdexcept>
#include <variant>

#include "core/logging_config.h"
#include "core/paths.h"
#include "core/text_helpers.h"
#include "core/whole_file.h"
#include "platform/credential_store.h"

namespace qirvano {

namespace {

using FieldPtr = std::variant<QString AppSettings::*, double AppSettings::*, int AppSettings::*,
                              bool AppSettings::*>;

struct Field {
    const char* name;
    FieldPtr member;
};

// The record's fields in declaration order: the file lists them in this order.
const std::array<Field, 17> FIELDS{{
    {"language", &AppSettings::language},
    {"theme", &AppSettings::theme},
    {"ui_scale", &AppSettings::ui_scale},
    {"animation_speed", &AppSettings::animation_speed},
    {"video_quality", &AppSettings::video_quality},
    {"video_fps", &AppSettings::video_fps},
    {"ai_provider", &AppSettings::ai_provider},
    {"deepseek_api_key", &AppSettings::deepseek_api_key},
    {"openai_api_key", &AppSettings::openai_api_key},
    {"ai_model", &AppSettings::ai_model},
    {"voice_enabled", &AppSettings::voice_enabled},
    {"voice_provider", &AppSettings::voice_provider},
    {"voice_name", &AppSettings::voice_name},
    {"explanation_level", &AppSettings::explanation_level},
    {"input_numerals", &AppSettings::input_numerals},
    {"ocr_engine", &AppSettings::ocr_engine},
    {"export_format", &AppSettings::export_format},
}};

struct Secret {
    const char* entry;  // the field name doubles as the entry name in the store
    QString AppSettings::*member;
};
const std::array<Secret, 2> SECRETS{{
    {"deepseek_api_key", &AppSettings::deepseek_api_key},
    {"openai_api_key", &AppSettings::openai_api_key},
}};

// Entries whose read failed in this run. Their stored value was never seen, so an empty key
// in memory says nothing about them and must not remove them from the store.
std::atomic<unsigned> unread_secrets{0};
std::atomic<bool> store_warning_given{false};

void warn_store_unavailable(const QString& error) {
    if (!store_warning_given.exchange(true)) {
        LOGGER.warning(QStringLiteral("Credential store unavailable (%1): new API keys are kept in "
                                      "memory only for this run; keys settings.json already "
                                      "holds stay there")
                           .arg(error));
    } else {
        LOGGER.debug(QStringLiteral("Credential store unavailable (%1)").arg(error));
    }
}

// Keeps a settings file whose content is not used (or not all of it) beside it, before
// defaults replace it. A file wholly unused is moved; a partly used one is copied so the
// values taken from it stay in place until the next save.
void keep_damaged(const QString& path, const QString& reason, bool partly_used) {
    if (!QFileInfo(path).isFile()) {
        LOGGER.warning(QStringLiteral("%1 %2: default settings used").arg(path, reason));
        return;
    }
    const QString kept = paths::damaged_copy_name(path);
    bool ok = false;
    if (partly_used) {
        try {
            copy_file_whole(path, kept);  // a copy cut short by a full disk is no copy
            ok = true;
        } catch (const FileWriteError&) {
        }
    } else {
        ok = QFile::rename(path, kept);
    }
    if (ok)
        LOGGER.warning(QStringLiteral("%1 %2: kept as %3; %4")
                           .arg(path, reason, kept,
                                partly_used ? QStringLiteral("the other settings are used")
                                            : QStringLiteral("default settings used")));
    else
        LOGGER.warning(QStringLiteral("%1 %2 and cannot be kept aside as %3; %4")
                           .arg(path, reason, kept,
                                partly_used ? QStringLiteral("the other settings are used")
                                            : QStringLiteral("default settings used")));
}

// The field takes the value when its JSON type fits; otherwise it keeps its default.
bool assign(AppSettings& s, const Field& f, const QJsonValue& v) {
    return std::visit(
        [&](auto member) -> bool {
            using T = std::remove_cvref_t<decltype(s.*member)>;
            if constexpr (std::is_same_v<T, QString>) {
                if (!v.isString()) return false;
                s.*member = v.toString();
            } else if constexpr (std::is_same_v<T, bool>) {
                if (!v.isBool()) return false;
                s.*member = v.toBool();
            } else if constexpr (std::is_same_v<T, double>) {
                if (!v.isDouble()) return false;
                s.*member = v.toDouble();
            } else {
                const double d = v.toDouble();
                if (!v.isDouble() || d != std::trunc(d) || std::fabs(d) > 2147483647.0)
                    return false;
                s.*member = static_cast<int>(d);
            }
            return true;
        },
        f.member);
}

AppSettings read_file() {
    const QString path = paths::settings_file();
    if (!QFileInfo::exists(path)) return {};
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        keep_damaged(path, QStringLiteral("cannot be read (%1)").arg(file.errorString()), false);
        return {};
    }
    const QByteArray bytes = file.readAll();
    file.close();
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    const QString text = utf8(bytes);
    if (utf8.hasError()) {
        keep_damaged(path, QStringLiteral("is not UTF-8 text"), false);
        return {};
    }
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) {
        keep_damaged(path,
                     QStringLiteral("is not valid JSON (%1 at offset %2)")
                         .arg(error.errorString())
                         .arg(error.offset),
                     false);
        return {};
    }
    if (!doc.isObject()) {
        keep_damaged(path, QStringLiteral("does not hold a JSON object"), false);
        return {};
    }
    const QJsonObject object = doc.object();
    for (auto it = object.begin(); it != object.end(); ++it) {
        const bool known = std::any_of(FIELDS.begin(), FIELDS.end(), [&](const Field& f) {
            return it.key() == QLatin1String(f.name);
        });
        if (!known) {
            keep_damaged(path, QStringLiteral("holds the unknown key \"%1\"").arg(it.key()), false);
            return {};
        }
    }
    AppSettings s;
    QStringList mistyped;
    for (const Field& f : FIELDS) {
        const auto it = object.find(QLatin1String(f.name));
        if (it == object.end()) continue;
        if (!assign(s, f, *it)) mistyped << QLatin1String(f.name);
    }
    if (!mistyped.isEmpty())
        keep_damaged(path,
                     QStringLiteral("gives %1 a value of an unexpected type; %2 the default")
                         .arg(mistyped.join(QStringLiteral(", ")),
                              mistyped.size() == 1 ? QStringLiteral("it takes")
                                                   : QStringLiteral("they take")),
                     true);
    return s;
}

// The API keys settings.json holds in clear now (empty when none, or when the file cannot be
// read as a settings object).
std::array<QString, 2> plain_keys_in_file() {
    std::array<QString, 2> keys;
    QFile file(paths::settings_file());
    if (!file.open(QIODevice::ReadOnly)) return keys;
    const QJsonDocument doc = QJsonDocument::fromJson(file.readAll());
    if (!doc.isObject()) return keys;
    for (size_t i = 0; i < SECRETS.size(); ++i) {
        const QJsonValue v = doc.object().value(QLatin1String(SECRETS[i].entry));
        if (v.isString()) keys[i] = v.toString();
    }
    return keys;
}

QString json_string(const QString& text) {
    QString out;
    out.reserve(text.size() + 2);
    out += QLatin1Char('"');
    for (QChar c : text) {
        switch (c.unicode()) {
            case '"':
                out += QStringLiteral("\\\"");
                break;
            case '\\':
                out += QStringLiteral("\\\\");
                break;
            case '\n':
                out += QStringLiteral("\\n");
                break;
            case '\r':
                out += QStringLiteral("\\r");
                break;
            case '\t':
                out += QStringLiteral("\\t");
                break;
            case '\b':
                out += QStringLiteral("\\b");
                break;
            case '\f':
                out += QStringLiteral("\\f");
                break;
            default:
                if (c.unicode() < 0x20)
                    out += QStringLiteral("\\u%1").arg(c.unicode(), 4, 16, QLatin1Char('0'));
                else
                    out += c;
        }
    }
    out += QLatin1Char('"');
    return out;
}

QString json_value(const AppSettings& s, const Field& f) {
    return std::visit(
        [&](auto member) -> QString {
            using T = std::remove_cvref_t<decltype(s.*member)>;
            const T& v = s.*member;
            if constexpr (std::is_same_v<T, QString>) {
                return json_string(v);
            } else if constexpr (std::is_same_v<T, bool>) {
                return v ? QStringLiteral("true") : QStringLiteral("false");
            } else if constexpr (std::is_same_v<T, double>) {
                // JSON has no infinities: a non-finite scale is saved as its default so the
                // file stays readable.
                return text::float_repr(std::isfinite(v) ? v : AppSettings{}.*member);
            } else {
                return QString::number(v);
            }
        },
        f.member);
}

// The file's text, each secret field holding the given text (empty, or a key an older file
// held in clear and no store has taken yet).
QByteArray file_text(const AppSettings& s, const std::array<QString, 2>& secret_texts) {
    QString out = QStringLiteral("{\n");
    for (size_t i = 0; i < FIELDS.size(); ++i) {
        const Field& f = FIELDS[i];
        const auto secret = std::find_if(SECRETS.begin(), SECRETS.end(), [&](const Secret& sec) {
            return std::strcmp(sec.entry, f.name) == 0;
        });
        out += QStringLiteral("  ") + json_string(QLatin1String(f.name)) + QStringLiteral(": ") +
               (secret != SECRETS.end()
                    ? json_string(secret_texts[static_cast<size_t>(secret - SECRETS.begin())])
                    : json_value(s, f));
        out += i + 1 < FIELDS.size() ? QStringLiteral(",\n") : QStringLiteral("\n");
    }
    out += QLatin1Char('}');
    return out.toUtf8();
}

}  // namespace

QByteArray AppSettings::to_json() const { return file_text(*this, {}); }

AppSettings AppSettings::load() {
    AppSettings s = load_leaving_keys_in_store();
    s.read_keys_from_store();
    return s;
}

AppSettings AppSettings::load_leaving_keys_in_store() {
    AppSettings s = read_file();
    // Not yet read, so unknown: a save leaves these entries of the store as they are.
    for (size_t i = 0; i < SECRETS.size(); ++i)
        if ((s.*SECRETS[i].member).isEmpty()) unread_secrets |= 1u << i;
    return s;
}

void AppSettings::read_keys_from_store() {
    platform::CredentialBackend& store = platform::credential_store();
    for (size_t i = 0; i < SECRETS.size(); ++i) {
        const Secret& sec = SECRETS[i];
        // A plain key of an older file is used as read, and so is one typed in this run; a
        // save moves it to the store. An entry read once is not asked for again.
        if (!(this->*sec.member).isEmpty() || !(unread_secrets & (1u << i))) continue;
        const platform::CredentialResult r = store.read(QLatin1String(sec.entry));
        if (r.status == platform::CredentialStatus::Ok) {
            this->*sec.member = r.value;
            unread_secrets &= ~(1u << i);
        } else if (r.status == platform::CredentialStatus::NotFound) {
            unread_secrets &= ~(1u << i);
        } else {
            unread_secrets |= 1u << i;
            warn_store_unavailable(r.error);
        }
    }
}

void AppSettings::save() const {
    const QString dir = paths::config_dir();
    if (!QDir().mkpath(dir)) throw std::runtime_error("cannot create folder " + dir.toStdString());

    platform::CredentialBackend& store = platform::credential_store();
    // A key an older file holds in clear leaves it only once a store has taken it: a run
    // without a store writes it back unchanged, so it is never lost.
    std::array<QString, 2> plain = plain_keys_in_file();
    for (size_t i = 0; i < SECRETS.size(); ++i) {
        const Secret& sec = SECRETS[i];
        const QString& key = this->*sec.member;
        const QString entry = QLatin1String(sec.entry);
        platform::CredentialResult r;
        if (!key.isEmpty()) {
            r = store.write(entry, key);
            if (r.status == platform::CredentialStatus::Ok) {
                unread_secrets &= ~(1u << i);
                plain[i].clear();  // the store holds it now
            }
        } else if (unread_secrets & (1u << i)) {
            continue;
        } else {
            r = store.remove(entry);
            plain[i].clear();  // the user removed the key
        }
        if (r.status == platform::CredentialStatus::Unavailable) warn_store_unavailable(r.error);
    }

    // Written beside the old file and renamed over it only when whole: a crash mid-save, a
    // full disk or a folder that refuses writing leaves the old file.
    try {
        write_file_whole(paths::settings_file(), file_text(*this, plain));
    } catch (const FileWriteError& e) {
        LOGGER.error(QStringLiteral("Settings not saved, %1 kept as it was: %2")
                         .arg(e.path(), QString::fromUtf8(e.what())));
        throw;
    }
}

}  // namespace qirvano
