// Renewing a proxy's bounds, or moving it to new ones, leaves the broadphase exactly as its own update
// with those bounds does: the same stages in the same order, the same trees, the same counts, the same
// pairs offered in the same order, and so the same future.

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include <btBulletCollisionCommon.h>
#include <gtest/gtest.h>

#include "engine/physics/broadphase.h"

namespace {

// A broadphase with its dispatcher, and proxies in a row of unit boxes that overlap their neighbours.
struct Broadphase {
    Broadphase() {
        phase.getOverlappingPairCache()->setOverlapFilterCallback(&offers);
        for (int i = 0; i < 10; ++i) proxies.push_back(phase.createProxy(Box(i).first, Box(i).second, BOX_SHAPE_PROXYTYPE, nullptr, 1, 1, &dispatcher));
    }
    ~Broadphase() {
        for (btBroadphaseProxy* proxy : proxies) phase.destroyProxy(proxy, &dispatcher);
    }
    static std::pair<btVector3, btVector3> Box(int i, float shift = 0) {
        const btVector3 lo(0.8f * static_cast<float>(i) + shift, 0, 0);
        return {lo, lo + btVector3(1, 1, 1)};
    }
    void Move(int i, float shift) {
        const auto [lo, hi] = Box(i, shift);
        phase.setAabb(proxies[static_cast<std::size_t>(i)], lo, hi, &dispatcher);
    }
    // Everything that tells the broadphase's state and its future apart, as text.
    std::string State() const {
        std::string out = "stage " + std::to_string(phase.m_stageCurrent) + " calls " + std::to_string(phase.m_updates_call) +
                          " done " + std::to_string(phase.m_updates_done) + " offered " + std::to_string(phase.m_newpairs) +
                          " cleanup " + std::to_string(phase.m_needcleanup);
        for (int stage = 0; stage <= btDbvtBroadphase::STAGECOUNT; ++stage) {
            out += "\nstage " + std::to_string(stage) + ":";
            for (const btDbvtProxy* p = phase.m_stageRoots[stage]; p; p = p->links[1]) {
                out += " " + std::to_string(p->m_uniqueId);
                if (p->stage != stage) out += "(misfiled)";
            }
        }
        for (const auto& set : phase.m_sets) {
            out += "\ntree:";
            Tree(set.m_root, out);
        }
        out += "\noffered:" + offers.seen;
        out += "\npairs:";
        const auto& pairs = const_cast<btDbvtBroadphase&>(phase).getOverlappingPairCache()->getOverlappingPairArray();
        for (int i = 0; i < pairs.size(); ++i)
            out += " " + std::to_string(pairs[i].m_pProxy0->m_uniqueId) + "-" + std::to_string(pairs[i].m_pProxy1->m_uniqueId);
        return out;
    }
    static void Tree(const btDbvtNode* node, std::string& out) {
        if (!node) return;
        if (node->isleaf()) {
            const auto* proxy = static_cast<const btDbvtProxy*>(node->data);
            out += " " + std::to_string(proxy->m_uniqueId) + "@" + std::to_string(node->volume.Mins().x()) + ".." +
                   std::to_string(node->volume.Maxs().x());
            return;
        }
        out += " (";
        Tree(node->childs[0], out);
        Tree(node->childs[1], out);
        out += " )";
    }

    // Every pair the broadphase offers, in order; even-numbered proxies pair only with odd ones, so
    // that some offers are turned down.
    struct Offers final : btOverlapFilterCallback {
        bool needBroadphaseCollision(btBroadphaseProxy* a, btBroadphaseProxy* b) const override {
            seen += " " + std::to_string(a->m_uniqueId) + "-" + std::to_string(b->m_uniqueId);
            return (a->m_uniqueId + b->m_uniqueId) % 2 == 1;
        }
        mutable std::string seen;
    };

    btDefaultCollisionConfiguration configuration;
    btCollisionDispatcher dispatcher{&configuration};
    btDbvtBroadphase phase;
    Offers offers;
    std::vector<btBroadphaseProxy*> proxies;
};

struct RenewCase {
    const char* name;
    // What happened before the renewal: moves and steps, so that proxies sit in different stages.
    void (*before)(Broadphase&);
    std::vector<int> renewed;
};

void PrintTo(const RenewCase& c, std::ostream* os) { *os << c.name; }

class Renewing : public ::testing::TestWithParam<RenewCase> {};

TEST_P(Renewing, LeavesWhatTheBroadphasesOwnUpdateLeaves) {
    Broadphase own, renewed;
    GetParam().before(own);
    GetParam().before(renewed);
    ASSERT_EQ(own.State(), renewed.State());
    for (const int i : GetParam().renewed) {
        btBroadphaseProxy* a = own.proxies[static_cast<std::size_t>(i)];
        own.phase.setAabb(a, a->m_aabbMin, a->m_aabbMax, &own.dispatcher);
        engine::RenewBounds(renewed.phase, *renewed.proxies[static_cast<std::size_t>(i)], &renewed.dispatcher);
    }
    EXPECT_EQ(own.State(), renewed.State());
    // The stages that were renewed, and those that were not, move on alike.
    for (int step = 0; step < 3; ++step) {
        own.phase.calculateOverlappingPairs(&own.dispatcher);
        renewed.phase.calculateOverlappingPairs(&renewed.dispatcher);
        own.Move(step, 0.3f);
        renewed.Move(step, 0.3f);
    }
    EXPECT_EQ(own.State(), renewed.State());
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Renewing,
    ::testing::Values(
        RenewCase{"AllFresh", [](Broadphase&) {}, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}},
        RenewCase{"SomeInTheStageBefore", [](Broadphase& b) {
                      b.phase.calculateOverlappingPairs(&b.dispatcher);
                      b.Move(2, 0.05f);
                      b.Move(7, 3.0f);
                  }, {9, 0, 7, 2, 5}},
        RenewCase{"SomeSetAsideAsFixed", [](Broadphase& b) {
                      for (int step = 0; step < 3; ++step) {
                          b.Move(3, 0.1f * static_cast<float>(step));
                          b.phase.calculateOverlappingPairs(&b.dispatcher);
                      }
                  }, {0, 3, 4, 8}},
        RenewCase{"TheSameTwice", [](Broadphase& b) { b.Move(5, 2.0f); }, {5, 5, 1, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

struct MoveCase {
    const char* name;
    void (*before)(Broadphase&);
    // Proxy and the shift of its box along x.
    std::vector<std::pair<int, float>> moves;
};

void PrintTo(const MoveCase& c, std::ostream* os) { *os << c.name; }

class Moving : public ::testing::TestWithParam<MoveCase> {};

TEST_P(Moving, LeavesWhatTheBroadphasesOwnUpdateLeaves) {
    Broadphase own, moved;
    GetParam().before(own);
    GetParam().before(moved);
    ASSERT_EQ(own.State(), moved.State());
    for (const auto& [i, shift] : GetParam().moves) {
        own.Move(i, shift);
        const auto [lo, hi] = Broadphase::Box(i, shift);
        engine::MoveBounds(moved.phase, *moved.proxies[static_cast<std::size_t>(i)], lo, hi, &moved.dispatcher);
        EXPECT_EQ(own.State(), moved.State()) << "after moving " << i << " by " << shift;
    }
    for (int step = 0; step < 3; ++step) {
        own.phase.calculateOverlappingPairs(&own.dispatcher);
        moved.phase.calculateOverlappingPairs(&moved.dispatcher);
        own.Move(9 - step, -0.4f);
        moved.Move(9 - step, -0.4f);
    }
    EXPECT_EQ(own.State(), moved.State());
}

INSTANTIATE_TEST_SUITE_P(
    Physics, Moving,
    ::testing::Values(
        // A new leaf with a margin around the box, then moves within it: nothing more offered.
        MoveCase{"InsideItsLeaf", [](Broadphase&) {}, {{4, 0.3f}, {4, 0.32f}, {4, 0.27f}}},
        // Out of its leaf into its neighbours, and out of their reach again.
        MoveCase{"AcrossItsNeighbours", [](Broadphase&) {}, {{4, 0.3f}, {4, 0.9f}, {4, -1.7f}, {0, 0.5f}}},
        // So far that the old leaf and the new box do not meet.
        MoveCase{"Teleported", [](Broadphase&) {}, {{2, 5.0f}, {2, -3.0f}, {9, -7.5f}}},
        MoveCase{"FromTheFixedSet", [](Broadphase& b) {
                     for (int step = 0; step < 3; ++step) {
                         b.Move(3, 0.1f * static_cast<float>(step));
                         b.phase.calculateOverlappingPairs(&b.dispatcher);
                     }
                 }, {{0, 0.5f}, {6, 1.2f}, {3, 0.4f}}},
        MoveCase{"AfterSteps", [](Broadphase& b) {
                     b.phase.calculateOverlappingPairs(&b.dispatcher);
                     b.Move(5, 0.6f);
                     b.phase.calculateOverlappingPairs(&b.dispatcher);
                 }, {{5, -0.6f}, {1, 0.8f}, {8, -2.0f}}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
