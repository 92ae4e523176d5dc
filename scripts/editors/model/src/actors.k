// The class that the start file declares again above its include: five members, and a report in
// a method body.
define stobj Ship
	property int32 speed = 1
	property string label = "x"
	constant int32 CREW = 4
	method launch(int32 steps) returns int32
		return steps + speed + no_such_name
	end
	method dock() returns int32
		return speed + CREW
	end
end
