#include "base/json.hpp"
#include "base/json_reader.hpp"
#include "catalogue/tools_file.hpp"

namespace qob {

JsonRead read_json(const JsonNode& node, Download& download) {
  if (const auto* items = node.as<JsonNode::Array>(); items && items->size() > 4) {
    return fail(JsonError{fmt::format("invalid length {}, expected 4 elements in sequence", items->size()), node.end});
  }
  return JsonRecord("Download")
      .required("sha256", download.sha256)
      .required("size", download.size)
      .required("url", download.url)
      .optional("rename_dist", download.rename_dist)
      .or_array()
      .read(node);
}

JsonRead read_json(const JsonNode& node, ToolVersion& version) {
  // Every other key is a platform. They are read last, so that a missing name is reported before a bad download.
  std::vector<const JsonMember*> platforms;
  QOB_CHECK(JsonRecord("Version")
                .required("name", version.name)
                .required("status", version.status)
                .others([&](const JsonMember& member) {
                  platforms.push_back(&member);
                  return JsonRead();
                })
                .read(node));
  for (const auto* platform : platforms) {
    if (const auto read = read_json(platform->node, version.downloads[platform->key] = Download()); !read) {
      return fail(JsonError{read.error().message, node.end});
    }
  }
  return {};
}

JsonRead read_json(const JsonNode& node, PlatformOverride& change) {
  return JsonRecord("PlatformOverride")
      .optional("install", change.install)
      .required("platforms", change.platforms)
      .optional("export_paths", change.export_paths)
      .or_array()
      .read(node);
}

JsonRead read_json(const JsonNode& node, Tool& tool) {
  return JsonRecord("Tool")
      .required("description", tool.description)
      .required("export_paths", tool.export_paths)
      .required("export_vars", tool.export_vars)
      .required("info_url", tool.info_url)
      .required("install", tool.install)
      .optional("license", tool.license)
      .required("name", tool.name)
      .optional("platform_overrides", tool.platform_overrides)
      .optional("supported_targets", tool.supported_targets)
      .optional("strip_container_dirs", tool.strip_container_dirs)
      .required("version_cmd", tool.version_cmd)
      .required("version_regex", tool.version_regex)
      .optional("version_regex_replace", tool.version_regex_replace)
      .required("versions", tool.versions)
      .or_array()
      .read(node);
}

JsonRead read_json(const JsonNode& node, ToolsFile& catalogue) {
  return JsonRecord("ToolsFile")
      .required("tools", catalogue.tools)
      .required("version", catalogue.version)
      .or_array()
      .read(node);
}

Result<ToolsFile> parse_tools_file(std::string_view text) {
  return read_json_text<ToolsFile>(text);
}

void to_json(Json& json, const Download& download) {
  json = {{"sha256", download.sha256},
          {"size", download.size},
          {"url", download.url},
          {"rename_dist", download.rename_dist}};
}

void to_json(Json& json, const ToolVersion& version) {
  json = {{"name", version.name}, {"status", version.status}};
  for (const auto& [platform_key, download] : version.downloads) {
    json[platform_key] = download;
  }
}

void to_json(Json& json, const PlatformOverride& change) {
  json = {{"install", change.install}, {"platforms", change.platforms}, {"export_paths", change.export_paths}};
}

void to_json(Json& json, const Tool& tool) {
  json = {{"description", tool.description},
          {"export_paths", tool.export_paths},
          {"export_vars", tool.export_vars},
          {"info_url", tool.info_url},
          {"install", tool.install},
          {"license", tool.license},
          {"name", tool.name},
          {"platform_overrides", tool.platform_overrides},
          {"supported_targets", tool.supported_targets},
          {"strip_container_dirs", tool.strip_container_dirs},
          {"version_cmd", tool.version_cmd},
          {"version_regex", tool.version_regex},
          {"version_regex_replace", tool.version_regex_replace},
          {"versions", tool.versions}};
}

}  // namespace qob
