#pragma once
// Vertex data that geom objects index into: flat float arrays, each with a stride of its own.
#include <string>
#include <vector>

struct Mesh {
    std::string name;  // geometry id
    std::vector<float> vertices;
    std::vector<float> normals;
    std::vector<float> texcoords;
    // Floats per element; 0: the array is absent. Positions are read as 3 floats wherever they
    // are used (bounding box, skinning, explode).
    int vertices_stride = 0;
    int normals_stride = 0;
    int texcoords_stride = 0;

    // Where the arrays came from in a COLLADA document and each input's place in a corner's index
    // tuple; only the COLLADA loader reads them.
    std::string position_source;
    std::string vertex_source;
    std::string normal_source;
    std::string texcoord_source;
    int offvertex = -1;
    int offnormal = -1;
    int offtexcoord = -1;
    int stride = 1;  // indices per corner tuple
};
