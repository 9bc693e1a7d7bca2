// A symbol whose name the user may change (a custom symbol). The setter
// keeps names unique among the owner's symbols, records the undo and saves;
// views only decide what text to hand it.
#pragma once

#include <string>

namespace Tessary {

class RenamableSymbol {
public:
    virtual ~RenamableSymbol() = default;
    virtual void setName(std::string name) = 0;
};

} // namespace Tessary
