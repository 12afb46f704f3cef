#ifndef LIB_CONE_GLSL
#define LIB_CONE_GLSL
// Ray against a light's cone of influence, for marching only the lit part of a view ray.

struct Ray {
    vec3 o;
    vec3 d;
};

struct Cone {
    float cosa;  // cosine of the half opening angle
    vec3 c;      // apex
    vec3 v;      // unit axis
};

// Ray against the forward half of a double cone. Returns false for a miss; otherwise `hit`
// holds the two ends of the inside interval (not necessarily ordered when both are proper
// surface hits; 1e6 stands for "no far end").
bool intersectCone(Ray r, Cone s, out vec2 hit) {
    hit = vec2(0.0);
    vec3 co = r.o - s.c;
    float dv = dot(r.d, s.v);
    float cov = dot(co, s.v);
    float k2 = s.cosa * s.cosa;
    float a = dv * dv - k2;
    float b = 2.0 * (dv * cov - dot(r.d, co) * k2);
    float q = cov * cov - dot(co, co) * k2;
    float disc = b * b - 4.0 * a * q;
    if (disc < 0.0) return false;

    float root = sqrt(disc);
    float t1 = (-b - root) / (2.0 * a);
    float t2 = (-b + root) / (2.0 * a);
    bool valid1 = dot(r.o + t1 * r.d - s.c, s.v) >= 0.0;
    bool valid2 = dot(r.o + t2 * r.d - s.c, s.v) >= 0.0;
    if (!valid1 && !valid2) return false;

    if (disc > 0.0 && valid1 && valid2) {
        if (t1 < 0.0 && t2 < 0.0) return false;
        hit = vec2(t1, t2);
        return true;
    }

    // One proper hit (the other lies on the backward cone) or a tangent ray: whether the origin
    // is inside decides which side of the hit is lit.
    bool inside = cov >= length(co) * s.cosa;
    float t = valid1 ? t1 : t2;
    if (!inside && t < 0.0) return false;
    float start = inside ? 0.0 : t;
    float end = ((t >= 0.0) == inside) ? t : 1000000.0;
    hit = vec2(start, end);
    return true;
}

#endif
