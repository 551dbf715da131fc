#pragma once
// The built-in meshes, sized like the usual engine primitives: a unit cube centred on
// the origin, a sphere of diameter 1, a cylinder and a capsule 2 high, a 10x10 plane
// facing +Y and a 1x1 quad facing +Z.
#include <string_view>

#include "platform/render/mesh_data.h"

namespace cc {

MeshData makeCubeMesh();
// The balls are spheres, a pool of them per colour lying about a level: each triangle of the sphere
// is drawn into the shadow map and the view for every ball, and a software GL holds all of them
// until the frame is done. Sixteen slices still read as round at the size a ball shows.
MeshData makeSphereMesh(int slices = 16, int stacks = 10);
MeshData makeCylinderMesh(int slices = 32);
MeshData makeCapsuleMesh(int slices = 32, int stacks = 16);
MeshData makePlaneMesh(int cells = 10);
MeshData makeQuadMesh();

// By name: "cube", "sphere", "cylinder", "capsule", "plane", "quad". False for other names.
bool makePrimitiveMesh(std::string_view name, MeshData& out);
// Whether makePrimitiveMesh knows the name, without building the mesh (scene loads check every renderer).
bool isPrimitiveMesh(std::string_view name);

}  // namespace cc
