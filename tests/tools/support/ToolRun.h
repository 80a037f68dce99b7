#pragma once

#include <filesystem>
#include <map>
#include <string>

// Running a content generator from a test, and reading what it wrote.
namespace ToolTests {

struct ToolRun {
    int ExitCode = -1;
    std::string Errors;
};

// Runs `tool --content CONTENT --out OUT MORE`, its standard output discarded and its standard
// error kept (in a file under scratch).
ToolRun RunTool(const std::string& tool, const std::filesystem::path& content,
                const std::filesystem::path& out, const std::string& more,
                const std::filesystem::path& scratch);

std::string ReadText(const std::filesystem::path& file);
// Every file below the folder by its relative path, with its bytes.
std::map<std::string, std::string> FilesUnder(const std::filesystem::path& folder);

}  // namespace ToolTests
