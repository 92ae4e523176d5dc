define B A
end
define A B
end
define A C
end
define baseobj D
end
