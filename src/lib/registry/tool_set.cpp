#include "registry/tool_set.hpp"

#include "base/json_reader.hpp"

namespace qob {

JsonRead read_json(const JsonNode& node, OrvikToolsConfig& record) {
  return JsonRecord("OrvikToolsConfig")
      .required("id", record.id)
      .required("orvikLocation", record.orvik_location)
      .required("orvikVersion", record.orvik_version)
      .required("active", record.active)
      .required("systemGitExecutablePath", record.system_git_executable_path)
      .required("systemPythonExecutablePath", record.system_python_executable_path)
      .required("envVars", record.env_vars)
      .read(node);
}

Result<std::vector<OrvikToolsConfig>> parse_tool_set(std::string_view text) {
  return read_json_text<std::vector<OrvikToolsConfig>>(text);
}

}  // namespace qob
