// The submissions to grade, as a teacher names them: an executable, a folder that holds the
// program (named as the exercise, or the only executable there), or every folder of a class's
// folder; run as they are or through a command (an interpreter, a wrapper).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace osgrade {

struct Submission {
    std::string name;                  // as the reports show it
    std::vector<std::string> command;  // what runs it; empty when it cannot be run
    std::vector<std::string> typed;    // the same as typed where osgrade was started: the path
                                       // as given, for a reproduction line to stay short
    std::string notRunnable;           // why it cannot, in words
};

// The submission `path` names, for exercise `exercise` (its name), run through `runTemplate`
// when that is not empty: a shell command in which {} stands for the program's path.
Submission submissionAt(const std::string& path, std::string_view exercise,
                        const std::string& runTemplate);

// Every folder in `classFolder` (hidden ones left out), in order of name, as a submission named by
// its folder; or nothing and `error` says why.
std::vector<Submission> submissionsIn(const std::string& classFolder, std::string_view exercise,
                                      const std::string& runTemplate, std::string& error);

// `text` as a POSIX shell reads it: as it is when it holds nothing the shell would take apart,
// else quoted: 'it'\''s'.
std::string shellQuoted(std::string_view text);

}  // namespace osgrade
