// Names from elsewhere (a file's, a record's) that would hide or disguise a
// file named after them, and the file name each becomes wherever a file is
// named after a symbol: the window's exports and the command-line tool's.
#pragma once

#include <string>
#include <vector>

namespace HostileFileNames {

struct Case {
    std::string name;
    std::string file; // sanitised, without an extension
};

inline const std::vector<Case> &cases()
{
    static const std::vector<Case> all{
        {"c0-\x1b[2J-csi", "c0-_[2J-csi"},
        {"del-\x7f", "del-_"},
        {"c1-\u0080-\u0085-\u009b[2J-csi-\u009f", "c1-_-_-_[2J-csi-_"},
        {"bidi-\u202eexe.gnp", "bidi-_exe.gnp"},
        {"embed-\u202a\u202b-pop-\u202c-\u202d", "embed-__-pop-_-_"},
        {"isolate-\u2066\u2067\u2068-\u2069", "isolate-___-_"},
        {"marks-\u200e\u200f\u061c", "marks-___"},
        {"zero\u200bwidth\u200c\u200d", "zero_width__"},
        {"joiner\u2060-bom\ufeff", "joiner_-bom_"},
        // Letters of any script, right-to-left ones too, and symbols stay.
        {"naïve café ☕ שלום", "naïve café ☕ שלום"},
        {"\u202e..hidden", "_..hidden"},
    };
    return all;
}

} // namespace HostileFileNames
