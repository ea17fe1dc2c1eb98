#pragma once
#include <set>
#include <string>
#include <utility>
#include <vector>

// The renderer tells each failure of its operations in a message box. While a scope of a
// FailureReports is open, a failure is not shown at once: the reports keep it, and their
// owner tells it once its work is done (TakeUntold), so no box opens in the middle of a
// redraw. A message kept once is not kept again: one failing redraw of many faces tells the
// user once, and a table whose every redraw fails tells each failure once, not on every
// redraw.
namespace render3d {

class FailureReports {
public:
    // Opens the reports for the scope's lifetime; scopes nest, the innermost one counts.
    class Scope {
    public:
        explicit Scope(FailureReports& reports);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        FailureReports* previous_;
    };

    // Keeps the message to be told, the first time only.
    void Keep(const std::string& message) {
        if (shown_.insert(message).second) untold_.push_back(message);
    }
    // The messages kept since the last call, in the order they came; they are told now.
    std::vector<std::string> TakeUntold() { return std::exchange(untold_, {}); }
    // The reports of the innermost open scope, or null when none is open.
    static FailureReports* Current();

private:
    std::set<std::string> shown_;
    std::vector<std::string> untold_;
};

} // namespace render3d
