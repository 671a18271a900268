// Words as the simulators read them (pages, operations): runs of bytes that are neither ASCII
// white space nor commas, cut from text that may arrive in pieces.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace basics {

inline bool separatesWords(char c) { return c == ',' || c == ' ' || (c >= '\t' && c <= '\r'); }

// Cuts text that arrives in pieces into words; a word may span pieces.
class WordCutter {
public:
    template <typename OnWord>
    void feed(std::string_view piece, OnWord onWord) {
        std::size_t at = 0;
        while (at < piece.size()) {
            std::size_t end = at;
            while (end < piece.size() && !separatesWords(piece[end])) ++end;
            if (end == piece.size()) {
                partial_.append(piece.substr(at));
                return;
            }
            if (!partial_.empty()) {
                partial_.append(piece.substr(at, end - at));
                onWord(std::string_view(partial_));
                partial_.clear();
            } else if (end > at) {
                onWord(piece.substr(at, end - at));
            }
            at = end + 1;
        }
    }

    // The input has ended: the last word, if one was still open.
    template <typename OnWord>
    void finish(OnWord onWord) {
        if (!partial_.empty()) onWord(std::string_view(partial_));
        partial_.clear();
    }

private:
    std::string partial_;
};

}  // namespace basics
