// The headless backend: no window; input comes from the script, the clock
// is virtual and the frame is seen only through snapshots.
#include "platform/backend_internal.h"
#include "platform/keys.h"

namespace plat {

namespace {

class HeadlessBackend : public Backend {
public:
    HeadlessBackend(std::vector<ScriptCommand> commands, std::string snapshot_dir)
        : runner_(std::move(commands), std::move(snapshot_dir), [] { run_script_end_handler(); }) {}

    void before_read(ScriptRunner::Read kind) override { runner_.before_read(kind); }
    bool wait_for_key() override { return runner_.run_until_key(); }

private:
    ScriptRunner runner_;
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend(std::vector<ScriptCommand> commands, std::string snapshot_dir) {
    return std::make_unique<HeadlessBackend>(std::move(commands), std::move(snapshot_dir));
}

}  // namespace plat
