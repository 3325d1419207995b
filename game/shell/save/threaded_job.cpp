/*
 * Runs the derived job's ThreadFunction through the captured this, so the job must stay alive
 * until joined.
 */
#include "game/shell/save/threaded_job.h"

namespace game {

void ThreadedJob::Start() {
    Thread.Start([this] { ThreadFunction(); });
}

}  // namespace game
