// A char[N] field that truncates on assignment, is always zero-terminated and
// compares as text: the fixed-size texts of the switch model.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace zp {

template <std::size_t N>
class FixedString {
    static_assert(N >= 1);

public:
    FixedString() = default;
    FixedString(std::string_view text) { assign(text); }  // NOLINT: implicit like a char array
    FixedString(const char* text) { assign(text ? std::string_view(text) : std::string_view()); }

    FixedString& operator=(std::string_view text) {
        assign(text);
        return *this;
    }
    FixedString& operator=(const char* text) {
        assign(text ? std::string_view(text) : std::string_view());
        return *this;
    }

    // Keeps at most N - 1 characters, like a bounded copy into char[N].
    void assign(std::string_view text) {
        std::size_t n = std::min(text.size(), N - 1);
        // The source may alias this buffer (x = x.view().substr(...)).
        if (n != 0) std::memmove(data_, text.data(), n);
        data_[n] = '\0';
    }

    void clear() { data_[0] = '\0'; }
    bool empty() const { return data_[0] == '\0'; }
    std::size_t size() const { return std::strlen(data_); }
    static constexpr std::size_t capacity() { return N - 1; }

    const char* c_str() const { return data_; }
    std::string_view view() const { return std::string_view(data_, size()); }
    std::string str() const { return std::string(view()); }
    operator std::string_view() const { return view(); }  // NOLINT

    char operator[](std::size_t i) const { return i < N ? data_[i] : '\0'; }
    // Writes one character in place; a write past the text's end is ignored so the
    // terminator always stays inside the buffer.
    void setAt(std::size_t i, char c) {
        if (i < size() && c != '\0') data_[i] = c;
    }

    friend bool operator==(const FixedString& a, std::string_view b) { return a.view() == b; }
    friend bool operator==(const FixedString& a, const char* b) {
        return a.view() == std::string_view(b ? b : "");
    }
    friend bool operator==(const FixedString& a, const FixedString& b) { return a.view() == b.view(); }

private:
    char data_[N] = {};
};

}  // namespace zp
