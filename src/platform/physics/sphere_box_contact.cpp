/*
 * Lets Bullet find the sphere-box contacts, then thins the manifold to a single point. The create
 * function makes one such algorithm for a pair, and its processCollision does the thinning after
 * the base class has updated the manifold.
 */
#include "platform/physics/sphere_box_contact.h"

#include <BulletCollision/CollisionDispatch/btCollisionObjectWrapper.h>
#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCollisionDispatcher.h>
#include <BulletCollision/CollisionShapes/btCollisionShape.h>

namespace cc {

namespace {

class SinglePointSphereBox : public btSphereBoxCollisionAlgorithm {
public:
    using btSphereBoxCollisionAlgorithm::btSphereBoxCollisionAlgorithm;

    void processCollision(const btCollisionObjectWrapper* body0, const btCollisionObjectWrapper* body1,
                          const btDispatcherInfo& info, btManifoldResult* result) override {
        btSphereBoxCollisionAlgorithm::processCollision(body0, body1, info, result);
        btPersistentManifold* m = result->getPersistentManifold();
        if (!m || m->getNumContacts() < 2) return;
        // The manifold holds the sphere as its first object; the point to keep lies on the line from the
        // sphere's centre along its normal.
        const btCollisionObjectWrapper* sphere =
            body0->getCollisionShape()->getShapeType() == SPHERE_SHAPE_PROXYTYPE ? body0 : body1;
        const btVector3 centre = sphere->getWorldTransform().getOrigin();
        int best = 0;
        btScalar bestOffset = BT_LARGE_FLOAT;
        for (int i = 0; i < m->getNumContacts(); ++i) {
            const btManifoldPoint& p = m->getContactPoint(i);
            const btVector3 d = centre - p.getPositionWorldOnB();
            // The part of d across the normal, which must have unit length. With the centre at (0,
            // 1, 0) and normal +Y, a point at (0.3, 0, 0) scores 0.09 and one at the origin 0, so
            // the origin is kept.
            const btVector3 sideways = d - d.dot(p.m_normalWorldOnB) * p.m_normalWorldOnB;
            if (const btScalar offset = sideways.length2(); offset < bestOffset) {
                bestOffset = offset;
                best = i;
            }
        }
        // A removal moves the last point into the gap. The manifold never empties here, so no contact ends.
        while (m->getNumContacts() > 1) {
            // With 4 points and best = 3, slot 0 is dropped, point 3 moves into it and best
            // becomes 0; then slots 2 and 1 go. Otherwise the last slot goes and best stays valid.
            const int last = m->getNumContacts() - 1;
            const int drop = best == last ? 0 : last;
            m->removeContactPoint(drop);
            if (best == last) best = drop;
        }
    }
};

}  // namespace

btCollisionAlgorithm* SphereBoxCreateFunc::CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                                    const btCollisionObjectWrapper* body0,
                                                                    const btCollisionObjectWrapper* body1) {
    // The memory comes from the dispatcher, hence placement new. The null manifold leaves the base
    // class to get its own, and m_swapped tells it which body is the sphere.
    void* memory = ci.m_dispatcher1->allocateCollisionAlgorithm(sizeof(SinglePointSphereBox));
    return new (memory) SinglePointSphereBox(nullptr, ci, body0, body1, m_swapped);
}

}  // namespace cc
