#pragma once

#include <QByteArrayView>
#include <QString>

namespace tolvane {

// Replaces the file at path with bytes, or leaves it as it was. The bytes go to a new file beside it, which
// is written, checked, synced and only then renamed over the old one (and the folder synced), so that a full
// disk or a failing device never leaves an empty or half-written file in the old one's place. A symbolic
// link is written through to its target; an existing file keeps its permissions. On failure nothing new is
// left behind, and error (when given) names the file and the cause.
bool writeWholeFile(const QString &path, QByteArrayView bytes, QString *error = nullptr);

// For tests: while an object of this class lives, writeWholeFile fails at the step chosen, as on a full
// disk (half the bytes written, then no space left) or on a device whose sync fails.
class WholeFileFault
{
public:
    enum class Step { Write, Sync };
    explicit WholeFileFault(Step step);
    ~WholeFileFault();
    WholeFileFault(const WholeFileFault &) = delete;
    WholeFileFault &operator=(const WholeFileFault &) = delete;
};

} // namespace tolvane
