#pragma once

// Which documents of the web browser may command the program through their title. A
// navigation the program starts (Go) may, and its redirections while they stay on the site;
// so may one that a document of the site started, when that document was itself reached so.
// Any other navigation (one a page of another site started, its redirections and form posts
// included, or a step through the history) commands nothing, and neither does anything it
// leads to until the program's next Go.
namespace client {

class NavigationTrust {
public:
    enum class Start {
        Program,   // Go
        Page,      // a link or a form of the document shown, or a script's navigation
        Redirect,  // the server's redirection, or a refresh or script sending the page on
        Reload,    // the document shown, again
        History,   // back or forward
    };

    // A main-frame navigation starts, or is sent on, to an address of the site or not.
    void Requested(Start start, bool toSite);
    // The main frame's load has ended, at a document of the site or not.
    void Loaded(bool ok, bool fromSite);
    // May the document shown command the program?
    bool DocumentTrusted() const { return document_; }

private:
    bool navigation_ = false;  // the last navigation that started
    bool toSite_ = false;      // its address is the site's
    bool document_ = false;    // the document shown
};

} // namespace client
