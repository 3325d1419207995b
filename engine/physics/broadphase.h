#pragma once

class btBroadphaseProxy;
class btDispatcher;
struct btDbvtBroadphase;

namespace engine {

// What the broadphase's own update does when given the bounds it already holds for the proxy, without
// the work that cannot change anything: the proxy joins the current stage, which keeps it among the
// moving proxies, and the tree and the pairs stay as they are. A proxy that had been set aside among
// the fixed ones takes the full update, which moves it back.
void RenewBounds(btDbvtBroadphase& broadphase, btBroadphaseProxy& proxy, btDispatcher* dispatcher);

}  // namespace engine
