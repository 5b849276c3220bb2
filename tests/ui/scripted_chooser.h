// The file dialogs of a test window: each one answers the next of `choices` (none left
// means Cancel) and is recorded in `dialogs`. The chooser it replaces comes back when it
// goes.
#pragma once

#include "ui/file_commands.h"

#include <QString>

#include <deque>
#include <vector>

namespace rt593::test {

class ScriptedChooser {
public:
    using Install = FileChooser (*)(FileChooser);

    explicit ScriptedChooser(Install install) : install_(install)
    {
        previous_ = install_([this](QWidget*, bool for_save, const QString& folder) {
            dialogs.push_back({for_save, folder});
            if (choices.empty())
                return QString();
            QString next = choices.front();
            choices.pop_front();
            return next;
        });
    }
    ~ScriptedChooser() { install_(previous_); }
    ScriptedChooser(const ScriptedChooser&) = delete;
    ScriptedChooser& operator=(const ScriptedChooser&) = delete;

    struct Dialog {
        bool for_save;
        QString folder;
    };
    std::deque<QString> choices;
    std::vector<Dialog> dialogs;

private:
    Install install_;
    FileChooser previous_;
};

}  // namespace rt593::test
