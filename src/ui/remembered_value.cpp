/*
 * Builds RememberedValue declarations from typed getters and setters, with text as the common
 * stored form: integers as decimal, switches as 0 or 1, and bytes as base 64. Each take parses the
 * text first, calls the setter only on a readable value and returns whether it did.
 */
#include "ui/remembered_value.h"

#include "Engine/convert.h"
#include "Engine/errors.h"

#include <QByteArray>

// An unreadable text and an out-of-range number both give nullopt; for example, "7" with bounds 0
// to 1.
std::optional<int> readRememberedInt(const std::string &text, int least, int most)
{
    try {
        const int value = toInt(text);
        if (value >= least && value <= most)
            return value;
    } catch (const EConvertError &) {
    }
    return std::nullopt;
}

std::optional<std::string> readRememberedBytes(const std::string &text)
{
    // Any invalid base-64 character aborts decoding instead of being skipped, and an empty result
    // counts as missing as well.
    const auto decoded = QByteArray::fromBase64Encoding(QByteArray::fromStdString(text),
                                                        QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded || decoded.decoded.isEmpty())
        return std::nullopt;
    return decoded.decoded.toStdString();
}

std::string rememberedBytesText(const std::string &bytes)
{
    return QByteArray::fromStdString(bytes).toBase64().toStdString();
}

RememberedValue rememberedInt(std::string key, int least, int most, std::function<int()> get,
                              std::function<void(int)> set)
{
    return {std::move(key), [get = std::move(get)] { return std::to_string(get()); },
            [least, most, set = std::move(set)](const std::string &text) {
                const std::optional<int> value = readRememberedInt(text, least, most);
                if (value)
                    set(*value);
                return value.has_value();
            }};
}

RememberedValue rememberedSwitch(std::string key, std::function<bool()> get,
                                 std::function<void(bool)> set)
{
    // Stored as an integer bounded to 0 and 1, so "2" or "yes" is rejected and the switch stays as
    // built.
    return rememberedInt(
        std::move(key), 0, 1, [get = std::move(get)] { return get() ? 1 : 0; },
        [set = std::move(set)](int on) { set(on == 1); });
}

RememberedValue rememberedText(std::string key, std::function<std::string()> get,
                               std::function<void(const std::string &)> set)
{
    // Any text is accepted, so take always reports success.
    return {std::move(key), std::move(get), [set = std::move(set)](const std::string &text) {
                set(text);
                return true;
            }};
}

RememberedValue rememberedBytes(std::string key, std::function<std::string()> get,
                                std::function<bool(const std::string &)> set)
{
    return {std::move(key), [get = std::move(get)] { return rememberedBytesText(get()); },
            [set = std::move(set)](const std::string &text) {
                const std::optional<std::string> bytes = readRememberedBytes(text);
                // The setter is called only on decoded bytes, and its own false is passed on as
                // the result.
                return bytes && set(*bytes);
            }};
}
