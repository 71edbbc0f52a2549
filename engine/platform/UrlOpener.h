#pragma once
// UrlOpener: hands a web ("https://...") or mail ("mailto:...") address to the system's browser
// or mail application.

#include <string>

namespace sc {

class UrlOpener {
public:
    virtual ~UrlOpener() = default;
    // True when the address was handed on; false (and a logged reason) when it was refused or the
    // system could not be asked. Never waits for the browser.
    virtual bool Open(const std::string& address) = 0;
};

}  // namespace sc
