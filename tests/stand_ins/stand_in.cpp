// Plays the programs that Wine lacks, according to the name of its file: powershell, python, robocopy, or any other,
// which only tells its version. That is the content of <name>.version beside it.
//
//   STAND_IN_RECORDS   a folder that gets a file for each call: its words and then its script, in UTF-16, NUL between
//   STAND_IN_FAILS     a text; a call whose command line or script holds it ends with kFailure
//   STAND_IN_HOLDS     a text; a call whose command line holds it waits to be ended first, ten minutes at most

#include "stand_in.hpp"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace stand_in {
namespace {

using Words = std::vector<Text>;

/// The lowest code that is a failure for robocopy too.
constexpr int kFailure = 8;

Text read_text(const Text& path) {
  std::string bytes;
  if (FILE* file = _wfopen(path.c_str(), L"rb")) {
    for (int byte = 0; (byte = std::fgetc(file)) != EOF;) {
      bytes += static_cast<char>(byte);
    }
    std::fclose(file);
  }
  Text text(bytes.size(), L'\0');
  text.resize(MultiByteToWideChar(CP_UTF8, 0, bytes.data(), std::ssize(bytes), text.data(), std::ssize(text)));
  return text;
}

Text own_path_without_extension() {
  wchar_t path[1024];
  const Text whole(path, GetModuleFileNameW(nullptr, path, std::size(path)));
  return whole.substr(0, whole.rfind(L'.'));
}

void record(const Text& program, const Words& arguments, const Text& script) {
  const wchar_t* folder = _wgetenv(L"STAND_IN_RECORDS");
  if (!folder) {
    return;
  }
  Text content = program + L'\0';
  for (const Text& argument : arguments) {
    content += argument + L'\0';
  }
  content += script;

  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  const Text path = folder + (L"\\" + std::to_wstring(now.QuadPart) + L"." + std::to_wstring(GetCurrentProcessId()));
  // Written whole under another name first, since the tests read the folder while the calls are made.
  const Text unfinished = path + L".part";
  if (FILE* file = _wfopen(unfinished.c_str(), L"wb")) {
    const bool written = std::fwrite(content.data(), sizeof(wchar_t), content.size(), file) == content.size();
    if (std::fclose(file) == 0 && written) {
      MoveFileW(unfinished.c_str(), path.c_str());
    }
  }
}

bool copy_tree(const Text& source, const Text& destination) {
  WIN32_FIND_DATAW entry;
  const HANDLE search = FindFirstFileW((source + L"\\*").c_str(), &entry);
  if (search == INVALID_HANDLE_VALUE) {
    return false;
  }
  CreateDirectoryW(destination.c_str(), nullptr);
  bool copied = true;
  do {
    const Text tail = Text(L"\\") + entry.cFileName;
    if (!(entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
      copied = CopyFileW((source + tail).c_str(), (destination + tail).c_str(), false);
    } else if (tail != L"\\." && tail != L"\\..") {
      copied = copy_tree(source + tail, destination + tail);
    }
  } while (copied && FindNextFileW(search, &entry));
  FindClose(search);
  return copied;
}

bool create_venv(const Text& python, const Text& venv) {
  const Text copy = venv + L"\\Scripts\\python";
  CreateDirectoryW(venv.c_str(), nullptr);
  CreateDirectoryW((venv + L"\\Scripts").c_str(), nullptr);
  return CopyFileW((python + L".exe").c_str(), (copy + L".exe").c_str(), false) &&
         CopyFileW((python + L".version").c_str(), (copy + L".version").c_str(), false);
}

int act(const Words& arguments) {
  const Text program = own_path_without_extension();
  const Text name = program.substr(program.rfind(L'\\') + 1);
  const Text script = name == L"powershell" && !arguments.empty() ? read_text(arguments.back()) : L"";
  record(program, arguments, script);

  if (const wchar_t* cue = _wgetenv(L"STAND_IN_FAILS"); cue && contains(GetCommandLineW() + script, cue)) {
    std::fputs("The stand-in was told to fail\n", stderr);
    return kFailure;
  }
  if (const wchar_t* cue = _wgetenv(L"STAND_IN_HOLDS"); cue && contains(GetCommandLineW(), cue)) {
    Sleep(10 * 60'000);
  }
  if (arguments == Words{L"--version"}) {
    print(read_text(program + L".version"));
    return 0;
  }
  if (name == L"powershell") {
    return act_as_powershell(script);
  }
  if (name == L"robocopy") {
    return copy_tree(arguments.at(0), arguments.at(1)) ? 1 : kFailure;
  }
  if (name == L"python") {
    return arguments.size() == 3 && arguments[1] == L"venv" && !create_venv(program, arguments[2]) ? kFailure : 0;
  }
  return kFailure;
}

}  // namespace

void print(const Text& text) {
  std::string bytes(text.size() * 3, '\0');
  DWORD size =
      WideCharToMultiByte(CP_UTF8, 0, text.data(), std::ssize(text), bytes.data(), std::ssize(bytes), nullptr, nullptr);
  WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), size, &size, nullptr);
}

}  // namespace stand_in

int wmain(int argc, wchar_t** argv) {
  return stand_in::act({argv + 1, argv + argc});
}
