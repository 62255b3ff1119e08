#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

// One thing a window keeps between runs, declared by the window itself: the key it is kept
// under, how the window gives its present value as text, and how it takes a stored text back.
// `take` checks the text first: one that is no valid value leaves the window as it was built,
// which is the value's default, and returns false.
struct RememberedValue
{
    std::string key;
    std::function<std::string()> give;
    std::function<bool(const std::string &)> take;
};

// Rows kept under one key, a group per numeric id with the same fields ("followed/4711/home").
// `take` gets, in the order of their ids, the stored rows that have every field; it checks the
// fields itself and passes over a row it cannot read.
struct RememberedRows
{
    using Row = std::vector<std::string>; // the fields' texts, in the order of `fields`
    std::string key;
    std::vector<std::string> fields;
    std::function<std::map<int, Row>()> give;
    std::function<void(const std::map<int, Row> &)> take;
};

// The readers a stored text has always been read with: a whole number within bounds, and a
// base-64 text of at least one byte.
std::optional<int> readRememberedInt(const std::string &text, int least, int most);
std::optional<std::string> readRememberedBytes(const std::string &text);
std::string rememberedBytesText(const std::string &bytes);

// Typed declarations over a window's getter and setter.
RememberedValue rememberedInt(std::string key, int least, int most, std::function<int()> get,
                              std::function<void(int)> set);
RememberedValue rememberedSwitch(std::string key, std::function<bool()> get,
                                 std::function<void(bool)> set);
RememberedValue rememberedText(std::string key, std::function<std::string()> get,
                               std::function<void(const std::string &)> set);
// Bytes (a window's geometry, a splitter's state) kept as base 64; `set` says whether it could
// use them.
RememberedValue rememberedBytes(std::string key, std::function<std::string()> get,
                                std::function<bool(const std::string &)> set);

// What a window remembers. The settings module takes in its values before the window shows and
// asks for them at every save; the window calls `rememberedChanged` when the user changed one.
// A change of which rows there are is written at once, any other within a second.
class RemembersValues
{
public:
    virtual ~RemembersValues() = default;
    virtual std::vector<RememberedValue> rememberedValues() { return {}; }
    virtual std::vector<RememberedRows> rememberedRows() { return {}; }
    // Called once every value and row is taken in.
    virtual void rememberedTaken() {}
    void watchRemembered(std::function<void()> changed) { onChange = std::move(changed); }

protected:
    void rememberedChanged() const
    {
        if (onChange)
            onChange();
    }

private:
    std::function<void()> onChange;
};
