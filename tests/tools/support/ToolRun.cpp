/*
 * Runs a generator through the shell and reads files back as raw bytes. RunTool sends the tool's
 * error output to a file in the scratch folder, waits for the command to end and then loads that
 * file with ReadText.
 */
#include "tests/tools/support/ToolRun.h"

#include <sys/wait.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace ToolTests {

namespace {

std::string Quoted(const std::filesystem::path& path) {
    return "\"" + path.string() + "\"";
}

}  // namespace

ToolRun RunTool(const std::string& tool, const std::filesystem::path& content,
                const std::filesystem::path& out, const std::string& more,
                const std::filesystem::path& scratch) {
    const std::filesystem::path errors = scratch / "stderr.txt";
    // The extra arguments go in unquoted, so the shell splits them at spaces, while the quoted
    // paths may contain spaces.
    const std::string command = Quoted(tool) + " --content " + Quoted(content) + " --out " +
                                Quoted(out) + " " + more + " >/dev/null 2>" + Quoted(errors);
    const int status = std::system(command.c_str());
    // The wait status has to be decoded: exit code 1 usually arrives as 256. Without a normal exit
    // the code is -1.
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(errors)};
}

std::string ReadText(const std::filesystem::path& file) {
    std::ifstream stream(file, std::ios::binary);
    std::stringstream text;
    text << stream.rdbuf();
    return text.str();
}

std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder) {
    std::map<std::string, std::string> files;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file()) {
            files[std::filesystem::relative(entry.path(), folder).string()] =
                ReadText(entry.path());
        }
    }
    return files;
}

}  // namespace ToolTests
