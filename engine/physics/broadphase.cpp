#include "engine/physics/broadphase.h"

#include <vector>

#include <btBulletCollisionCommon.h>

namespace engine {

namespace {

// Moves the proxy from its stage's list to the head of the current stage's, as the broadphase does.
void JoinCurrentStage(btDbvtBroadphase& broadphase, btDbvtProxy& proxy) {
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

// Offers the pairs of the leaf with every leaf of the tree whose box meets it, in the order of the
// broadphase's walk (the second child's subtree first), and counts each offer as it does.
void OfferOverlaps(btDbvtBroadphase& broadphase, const btDbvtNode* root, btDbvtProxy& proxy) {
    if (!root) return;
    static thread_local std::vector<const btDbvtNode*> stack;
    const btDbvtNode* leaf = proxy.leaf;
    const btDbvtVolume& volume = leaf->volume;
    stack.clear();
    stack.push_back(root);
    while (!stack.empty()) {
        const btDbvtNode* node = stack.back();
        stack.pop_back();
        if (node == leaf || !Intersect(node->volume, volume)) continue;
        if (node->isinternal()) {
            stack.push_back(node->childs[0]);
            stack.push_back(node->childs[1]);
            continue;
        }
        broadphase.m_paircache->addOverlappingPair(static_cast<btDbvtProxy*>(node->data), &proxy);
        ++broadphase.m_newpairs;
    }
}

}  // namespace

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
    JoinCurrentStage(broadphase, proxy);
}

void MoveBounds(btDbvtBroadphase& broadphase, btBroadphaseProxy& handle, const btVector3& lo, const btVector3& hi,
                btDispatcher* dispatcher) {
    auto& proxy = static_cast<btDbvtProxy&>(handle);
    if (proxy.stage == btDbvtBroadphase::STAGECOUNT) {
        broadphase.setAabb(&proxy, lo, hi, dispatcher);
        return;
    }
    ATTRIBUTE_ALIGNED16(btDbvtVolume) volume = btDbvtVolume::FromMM(lo, hi);
    btDbvt& moving = broadphase.m_sets[btDbvtBroadphase::DYNAMIC_SET];
    ++broadphase.m_updates_call;
    bool moved = true;
    if (Intersect(proxy.leaf->volume, volume)) {
        const btVector3 delta = lo - proxy.m_aabbMin;
        btVector3 velocity(((proxy.m_aabbMax - proxy.m_aabbMin) / 2) * broadphase.m_prediction);
        for (int axis = 0; axis < 3; ++axis)
            if (delta[axis] < 0) velocity[axis] = -velocity[axis];
        moved = moving.update(proxy.leaf, volume, velocity, gDbvtMargin);
    } else {
        moving.update(proxy.leaf, volume);
    }
    if (moved) ++broadphase.m_updates_done;
    JoinCurrentStage(broadphase, proxy);
    proxy.m_aabbMin = lo;
    proxy.m_aabbMax = hi;
    if (!moved) return;
    broadphase.m_needcleanup = true;
    if (broadphase.m_deferedcollide) return;
    OfferOverlaps(broadphase, broadphase.m_sets[btDbvtBroadphase::FIXED_SET].m_root, proxy);
    OfferOverlaps(broadphase, moving.m_root, proxy);
}

}  // namespace engine
