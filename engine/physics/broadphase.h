#pragma once

class btBroadphaseProxy;
class btDispatcher;
class btVector3;
struct btDbvtBroadphase;

namespace engine {

// What the broadphase's own update does when given the bounds it already holds for the proxy, without
// the work that cannot change anything: the proxy joins the current stage, which keeps it among the
// moving proxies, and the tree and the pairs stay as they are. A proxy that had been set aside among
// the fixed ones takes the full update, which moves it back.
void RenewBounds(btDbvtBroadphase& broadphase, btBroadphaseProxy& proxy, btDispatcher* dispatcher);

// The broadphase's own update to new bounds, step for step: the same tree, stages, counters and pairs,
// the pairs offered in the same order. Only the search for the proxy's new overlaps is its own, a walk
// of one leaf down each tree instead of the general walk of two trees.
void MoveBounds(btDbvtBroadphase& broadphase, btBroadphaseProxy& proxy, const btVector3& lo, const btVector3& hi,
                btDispatcher* dispatcher);

}  // namespace engine
