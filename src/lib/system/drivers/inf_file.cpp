#include "system/drivers/inf_file.hpp"

namespace qob {
namespace {

Error reason_for(std::uint32_t last_error) {
  switch (last_error) {
    case 2: return {"File not found", ErrorKind::NotFound};
    case 80: return {"Already installed", ErrorKind::AlreadyExists};
    case 87: return {"Invalid parameter", ErrorKind::InvalidInput};
    case 122: return {"Insufficient buffer"};
    case 1630: return {"Unsupported type"};
    default: return {fmt::format("Exit codes: 0, {}", last_error)};
  }
}

}  // namespace

Result<std::string> install_driver_inf(const Path& inf_file) {
  return copy_to_driver_store(inf_file.text()).and_then(describe_reply);
}

Result<std::string> describe_reply(const DriverStoreReply& reply) {
  const std::string suffix = reply.stored_as.empty() ? "" : " -> " + reply.stored_as;
  // After a success the last error is whatever an inner call left behind.
  if (reply.succeeded) {
    return "Ok" + suffix;
  }
  const Error reason = reason_for(reply.last_error);
  return fail(reason.reworded(reason.message + suffix));
}

}  // namespace qob
