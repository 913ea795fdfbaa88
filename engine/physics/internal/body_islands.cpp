/*
 * Builds Bullet's simulation islands from the bodies in _bodies instead of walking every object in
 * the world. updateActivationState collects and numbers them, then unites those in contact;
 * storeIslandActivationState must follow, on the same _inWorld list, to write the resulting island
 * tags back.
 */
#include "engine/physics/internal/body_islands.hpp"

#include <algorithm>

#include "engine/physics/internal/states.hpp"

namespace engine::physics::internal {

void BodyIslands::OrderBodies(btCollisionWorld& world) {
    _inWorld.clear();
    const btCollisionObjectArray& objects = world.getCollisionObjectArray();
    for (const BodyState* state : _bodies) {
        btCollisionObject* body = state->body.get();
        const int index = body ? body->getWorldArrayIndex() : -1;
        // An index alone does not prove membership of this world, so the slot must hold this very
        // body.
        if (index >= 0 && index < objects.size() && objects[index] == body)
            _inWorld.push_back(body);
    }
    std::sort(_inWorld.begin(), _inWorld.end(), [](const auto* a, const auto* b) {
        return a->getWorldArrayIndex() < b->getWorldArrayIndex();
    });
}

void BodyIslands::updateActivationState(btCollisionWorld* world, btDispatcher* dispatcher) {
    OrderBodies(*world);
    int index = 0;
    for (btCollisionObject* object : _inWorld) {
        // Numbers follow world order without gaps: movable bodies at world indices 3, 7 and 9 get
        // 0, 1 and 2.
        if (!object->isStaticOrKinematicObject())
            object->setIslandTag(index++);
        object->setCompanionId(-1);
        object->setHitFraction(btScalar(1.));
    }
    initUnionFind(index);
    findUnions(dispatcher, world);
}

void BodyIslands::storeIslandActivationState(btCollisionWorld* /*world*/) {
    int index = 0;
    for (btCollisionObject* object : _inWorld) {
        // Must be the same test as in the numbering pass, or `index` would name another body's
        // element.
        if (!object->isStaticOrKinematicObject()) {
            object->setIslandTag(getUnionFind().find(index));
            // Where the body is in the world's object list: the solver finds it there.
            getUnionFind().getElement(index).m_sz = object->getWorldArrayIndex();
            object->setCompanionId(-1);
            ++index;
        } else {
            object->setIslandTag(-1);
            object->setCompanionId(-2);
        }
    }
}

}  // namespace engine::physics::internal
