/*
 * Turns what a teacher names into submissions, each with the command that runs it or, when none
 * can, a reason in words. submissionsIn takes each non-hidden subfolder of a class folder, in name
 * order, and hands it to submissionAt. submissionAt takes a file as the program itself, or looks
 * in a folder for the exercise's name, that name with .exe, or a sole executable. runnable then
 * builds the absolute command and the command as typed, each through commandFor, which splices the
 * shell-quoted path into the run template.
 */
#include "submissions.hpp"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace osgrade {
namespace {

// stat follows links, so a link to a folder counts as a folder.
bool isFolder(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// It must be a regular file once links are followed, and executable for the real user as access()
// checks it.
bool isExecutableFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) &&
           ::access(path.c_str(), X_OK) == 0;
}

// The names in a folder, hidden ones left out, in order.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    // A folder that cannot be opened gives no names. The leading-dot test also drops . and .., and
    // the sort is by byte value, so "B" comes before "a".
    if (DIR* dir = ::opendir(folder.c_str()); dir != nullptr) {
        while (const dirent* entry = ::readdir(dir))
            if (entry->d_name[0] != '.') names.emplace_back(entry->d_name);
        ::closedir(dir);
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::string absolute(const std::string& path) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    // A path that cannot be resolved, for example one that does not exist, is kept as given.
    if (resolved == nullptr) return path;
    std::string full = resolved;
    std::free(resolved);
    return full;
}

// The name a submission is shown by: a folder's own name, or the path as given.
std::string shownName(const std::string& path) {
    // Trailing slashes go but a lone "/" stays: "class/ann//" gives "class/ann".
    std::string name = path;
    while (name.size() > 1 && name.back() == '/') name.pop_back();
    return name;
}

// The command that runs `path` as it stands, or through the shell command `runTemplate`.
std::vector<std::string> commandFor(const std::string& path, const std::string& runTemplate) {
    if (runTemplate.empty()) return {path};
    std::string command;
    for (std::size_t at = 0; at < runTemplate.size(); ++at) {
        // Each "{}" becomes the quoted path, and the index skips its second brace; a lone brace is
        // copied. Template "python3 {}" with path "/c/a b.py" gives sh -c "python3 '/c/a b.py'".
        if (runTemplate.compare(at, 2, "{}") == 0) {
            command += shellQuoted(path);
            ++at;
        } else {
            command += runTemplate[at];
        }
    }
    return {"/bin/sh", "-c", command};
}

Submission runnable(std::string name, const std::string& program, const std::string& runTemplate) {
    // A bare name gets "./" so that, run as typed, it is not looked up in PATH.
    const std::string typed = program.find('/') == std::string::npos ? "./" + program : program;
    return {std::move(name), commandFor(absolute(program), runTemplate),
            commandFor(typed, runTemplate), ""};
}

}  // namespace

std::string shellQuoted(std::string_view text) {
    // Empty text is never plain, so it becomes '' and stays one word for the shell.
    const bool plain = !text.empty() && text.find_first_not_of(
                                            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz"
                                            "0123456789_./:=@%+,-") == std::string_view::npos;
    if (plain) return std::string(text);
    std::string quoted = "'";
    for (const char c : text) {
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    }
    return quoted + "'";
}

Submission submissionAt(const std::string& path, std::string_view exercise,
                        const std::string& runTemplate) {
    const std::string name = shownName(path);
    // Through a command, the program need only be there.
    const auto usable = [&](const std::string& file) {
        // Through a command the file need only be readable; run directly it must be an executable
        // regular file.
        return runTemplate.empty() ? isExecutableFile(file) : ::access(file.c_str(), R_OK) == 0;
    };
    if (!isFolder(path)) {
        if (usable(path)) return runnable(name, path, runTemplate);
        const bool there = ::access(path.c_str(), F_OK) == 0;
        return {name, {}, {}, there ? path + " is not executable" : path + " does not exist"};
    }
    // The slash is added only when missing, so names join without doubling it.
    const std::string folder = path.back() == '/' ? path : path + "/";
    for (const std::string& candidate : {std::string(exercise), std::string(exercise) + ".exe"})
        if (usable(folder + candidate)) return runnable(name, folder + candidate, runTemplate);
    // The sole executable counts only after both exercise names fail, and only when there is no
    // run template.
    std::vector<std::string> executables;
    for (const std::string& entry : namesIn(path))
        if (isExecutableFile(folder + entry)) executables.push_back(entry);
    if (executables.size() == 1 && runTemplate.empty())
        return runnable(name, folder + executables.front(), runTemplate);
    // For example, executables a and b in class/ann/ for exercise fifo give "class/ann/ holds 2
    // executables and none named fifo: a b".
    std::string why = folder + " holds ";
    if (executables.empty()) {
        why += "no executable and no " + std::string(exercise);
    } else {
        why += std::to_string(executables.size()) + " executables and none named " +
               std::string(exercise) + ":";
        for (const std::string& executable : executables) why += " " + executable;
    }
    return {name, {}, {}, why};
}

std::vector<Submission> submissionsIn(const std::string& classFolder, std::string_view exercise,
                                      const std::string& runTemplate, std::string& error) {
    if (!isFolder(classFolder)) {
        error = classFolder + " is not a folder";
        return {};
    }
    std::vector<Submission> submissions;
    const std::string folder = classFolder.back() == '/' ? classFolder : classFolder + "/";
    for (const std::string& entry : namesIn(classFolder)) {
        // Plain files in the class folder are skipped; only folders are submissions.
        if (!isFolder(folder + entry)) continue;
        Submission submission = submissionAt(folder + entry, exercise, runTemplate);
        // The folder's bare name replaces the name submissionAt derived from the full path.
        submission.name = entry;
        submissions.push_back(std::move(submission));
    }
    // error is set only when no folder was found; submissions that cannot run still count as
    // found.
    if (submissions.empty()) error = classFolder + " holds no folder";
    return submissions;
}

}  // namespace osgrade
