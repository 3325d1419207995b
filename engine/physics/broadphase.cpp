#include "engine/physics/broadphase.h"

#include <btBulletCollisionCommon.h>

namespace engine {

void RenewBounds(btDbvtBroadphase& broadphase, btBroadphaseProxy& handle, btDispatcher* dispatcher) {
    auto& proxy = static_cast<btDbvtProxy&>(handle);
    if (proxy.stage == btDbvtBroadphase::STAGECOUNT) {
        broadphase.setAabb(&proxy, proxy.m_aabbMin, proxy.m_aabbMax, dispatcher);
        return;
    }
    // Its leaf holds the bounds already (every update leaves the leaf around them), so the update
    // would change neither the tree nor the pairs; it counts the call and moves the proxy to the
    // head of the current stage's list.
    ++broadphase.m_updates_call;
    btDbvtProxy*& old = broadphase.m_stageRoots[proxy.stage];
    if (proxy.links[0])
        proxy.links[0]->links[1] = proxy.links[1];
    else
        old = proxy.links[1];
    if (proxy.links[1]) proxy.links[1]->links[0] = proxy.links[0];
    proxy.stage = broadphase.m_stageCurrent;
    btDbvtProxy*& current = broadphase.m_stageRoots[proxy.stage];
    proxy.links[0] = nullptr;
    proxy.links[1] = current;
    if (current) current->links[0] = &proxy;
    current = &proxy;
}

}  // namespace engine
