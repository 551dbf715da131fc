#pragma once

// Balls against boxes: Bullet's direct sphere-box test, keeping one contact point per pair.

#include <BulletCollision/CollisionDispatch/btCollisionCreateFunc.h>

namespace cc {

// A sphere touches a box at one point. Bullet's persistent manifold keeps up to four points from earlier steps
// while a ball rolls or slides, each of them a solver row; these algorithms keep only the point under the
// sphere's centre now, so a rolling ball costs one contact instead of two to four.
struct SphereBoxCreateFunc : btCollisionAlgorithmCreateFunc {
    btCollisionAlgorithm* CreateCollisionAlgorithm(btCollisionAlgorithmConstructionInfo& ci,
                                                   const btCollisionObjectWrapper* body0,
                                                   const btCollisionObjectWrapper* body1) override;
};

}  // namespace cc
